// Where the pieces of an installer file lie, found the way the stub's loader
// finds them (its PE headers, then the separators) but without giving up at
// the first fault: the packer's list and its damage report describe whatever
// is there. Whether the file is intact is decided elsewhere, by the loader's
// own check (payload/payload_check.h). Free of I/O.
#pragma once

#include <cstdint>
#include <vector>

#include "codec/payload_format.h"
#include "payload/payload_scan.h"
#include "payload/stub_headers.h"

struct InstallerPieces {
    bool headersReadable = false;  // false: nothing below is filled in
    StubHeaders stub = {};
    bool isSigned = false;     // the stub's header names a certificate table
    uint32_t contentEnd = 0;   // where the payload's bytes stop: the table's start, or the file's end
    bool stubComplete = false; // the file holds the stub's whole image

    // Pieces are filled in as far as the separators allow; a piece's length
    // runs to the next separator or to the payload's end.
    bool separatorAfterStub = false;  // the first separator begins right where the image ends
    PayloadPiece decompressor = {};   // the whole segment, its integrity record included
    bool hasRecord = false;           // the decompressor segment is long enough to hold one
    uint32_t recordStart = 0;
    IntegrityRecord record = {};
    std::vector<PayloadPiece> elements;  // element 1 (the raw segment), then the compressed ones
    uint32_t payloadEnd = 0;             // the record's payload end when it lies inside the content, else contentEnd
};

InstallerPieces FindInstallerPieces(const uint8_t* image, uint32_t length);
