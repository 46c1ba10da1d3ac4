#include "payload/stub_headers.h"

#include <string.h>

namespace {
// Offsets inside the PE format that the reading below relies on.
const uint32_t kNewHeaderPointer = 0x3C;    // in the DOS header
const uint32_t kFileHeaderSize = 24;        // "PE\0\0" and the COFF header
const uint32_t kSectionCountOffset = 6;     // from the signature
const uint32_t kOptionalSizeOffset = 20;    // from the signature
const uint16_t kPe32Magic = 0x10B;
const uint32_t kSizeOfHeadersOffset = 60;   // in the optional header
const uint32_t kChecksumOffset = 64;
const uint32_t kDirectoryCountOffset = 92;
const uint32_t kDirectoriesOffset = 96;
const uint32_t kCertificateDirectory = 4;
const uint32_t kSectionHeaderSize = 40;
const uint32_t kRawSizeOffset = 16;         // in a section header
const uint32_t kRawPointerOffset = 20;

// The format is little-endian, as is every machine this code runs on (x86
// Windows and the packer's build hosts): one unaligned load each, not four
// byte loads and shifts.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the PE format's fields are read as they lie in memory");
uint32_t Read32(const uint8_t* at) {
    uint32_t value;
    memcpy(&value, at, sizeof(value));
    return value;
}
uint16_t Read16(const uint8_t* at) {
    uint16_t value;
    memcpy(&value, at, sizeof(value));
    return value;
}

// True when size bytes from offset lie inside a space of length bytes; no
// sum here can wrap around.
bool Fits(uint32_t offset, uint32_t size, uint32_t length) { return offset <= length && size <= length - offset; }
}  // namespace

bool ReadStubHeaders(const uint8_t* image, uint32_t length, StubHeaders* headers) {
    if (!Fits(0, kNewHeaderPointer + 4, length) || image[0] != 'M' || image[1] != 'Z') return false;
    uint32_t signature = Read32(image + kNewHeaderPointer);
    if (!Fits(signature, kFileHeaderSize + kDirectoriesOffset, length)) return false;
    const uint8_t* pe = image + signature;
    if (Read32(pe) != 0x4550) return false;  // "PE\0\0"

    uint32_t optional = signature + kFileHeaderSize;
    uint32_t optionalSize = Read16(pe + kOptionalSizeOffset);
    const uint8_t* header = image + optional;
    const uint32_t certificateEntry = kDirectoriesOffset + kCertificateDirectory * kCertificateEntrySize;
    if (Read16(header) != kPe32Magic || Read32(header + kDirectoryCountOffset) <= kCertificateDirectory ||
        optionalSize < certificateEntry + kCertificateEntrySize)
        return false;

    uint32_t sectionCount = Read16(pe + kSectionCountOffset);
    uint32_t tableSize = sectionCount * kSectionHeaderSize;  // at most 65535 * 40
    if (!Fits(optional, optionalSize, length) || !Fits(optional + optionalSize, tableSize, length)) return false;

    // The image holds at least its own headers and section table.
    const uint8_t* sections = header + optionalSize;
    uint32_t end = optional + optionalSize + tableSize;
    if (Read32(header + kSizeOfHeadersOffset) > end) end = Read32(header + kSizeOfHeadersOffset);
    for (uint32_t i = 0; i < sectionCount; ++i) {
        const uint8_t* section = sections + i * kSectionHeaderSize;
        uint32_t rawSize = Read32(section + kRawSizeOffset), rawStart = Read32(section + kRawPointerOffset);
        if (rawSize == 0) continue;
        if (rawStart + rawSize < rawStart) return false;  // past 4 GB
        if (rawStart + rawSize > end) end = rawStart + rawSize;
    }

    headers->imageEnd = end;
    headers->checksumOffset = optional + kChecksumOffset;
    headers->certificateEntryOffset = optional + certificateEntry;
    headers->certificateStart = Read32(header + certificateEntry);
    headers->certificateSize = Read32(header + certificateEntry + 4);
    return true;
}
