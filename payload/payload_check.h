// Checking an installer image before any of it is used: the stub's extent
// from its own headers, every separator where the format puts it, and every
// piece against the integrity record (layout and record drawn in
// codec/payload_format.h). The packer uses the same code to write the record.
// Platform-free.
#pragma once

#include <stdint.h>

#include "codec/payload_format.h"
#include "payload/payload_scan.h"
#include "payload/stub_headers.h"

enum class PayloadKind {
    Damaged,    // anything the packer never writes: install nothing
    BareStub,   // exactly the program image (signed or not): the uninstaller
    Installer,  // the stub and a payload that passed every check
};

struct PayloadLayout {
    StubHeaders stub;               // element 0 is the image up to stub.imageEnd
    PayloadPiece decompressorCode;  // the decompressor segment without its record
    uint32_t recordStart;
    PayloadPiece raw;               // element 1
    PayloadPiece compressed;        // the compressed segments and the separators between them
    IntegrityRecord record;
};

// The whole check. For an Installer, layout tells where every piece lies and
// compressed.length ends at the recorded payload end (before a signature).
PayloadKind CheckPayloadImage(const uint8_t* image, uint32_t length, PayloadLayout* layout);

// The packer's side: finds the pieces of an image just joined (unsigned, its
// record still blank) and computes the record that makes it pass the check.
// False when the pieces are not where the format puts them.
bool ComputeIntegrityRecord(const uint8_t* image, uint32_t length, uint32_t elementCount, PayloadLayout* layout);

// Turns a copy of the stub (stub.imageEnd bytes) back into the stub as
// packed: the recorded checksum, no certificate entry.
void RestorePackedStub(uint8_t* stub, const PayloadLayout& layout);
