// Why the loader's check refused an installer: the first piece, in file
// order, that is not as the packer wrote it, and where it lies. This only
// explains; whether a file is damaged is decided by the loader's own check
// (payload/payload_check.h), and this is asked only after it said so.
#pragma once

#include <cstdint>
#include <string>

struct DamagedPiece {
    std::string piece;    // "element 3 (EULA.txt)", "the decompressor segment", ...
    uint32_t offset = 0;  // where that piece, or the fault in it, lies in the file
    std::string reason;
};

DamagedPiece DiagnoseDamage(const uint8_t* image, uint32_t length);

// "element 3 (EULA.txt) at offset 1234: does not decode ..."
std::string DescribeDamage(const DamagedPiece& damage);
