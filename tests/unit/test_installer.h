// Small installers for the tests, made the way the packer makes them: a
// minimal 32-bit PE stub (headers and two sections, as the loader reads
// them), a decompressor segment of the right size and small elements.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "codec/payload_format.h"
#include "codec/segment_encoder.h"
#include "payload/payload_check.h"
#include "tools/packer_layout.h"

namespace test_installer {
using Bytes = std::vector<uint8_t>;

inline void Put32(Bytes& b, size_t at, uint32_t value) {
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(value >> (8 * k));
}
inline void Put16(Bytes& b, size_t at, uint16_t value) {
    b[at] = static_cast<uint8_t>(value);
    b[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Where the fields of the stub below lie.
const size_t kPeHeader = 0x40;
const size_t kOptionalHeader = kPeHeader + 24;
const size_t kChecksumField = kOptionalHeader + 64;
const size_t kCertificateEntry = kOptionalHeader + 96 + 4 * 8;
const uint32_t kStubSize = 0x600;  // headers 0x200, then two sections of 0x200

inline Bytes FakeStub() {
    Bytes stub(kStubSize, 0);
    stub[0] = 'M';
    stub[1] = 'Z';
    Put32(stub, 0x3C, kPeHeader);
    Put32(stub, kPeHeader, 0x4550);
    Put16(stub, kPeHeader + 4, 0x14C);  // i386
    Put16(stub, kPeHeader + 6, 2);      // sections
    Put16(stub, kPeHeader + 20, 224);   // optional header size
    Put16(stub, kOptionalHeader, 0x10B);
    Put32(stub, kOptionalHeader + 60, 0x200);  // size of headers
    Put32(stub, kChecksumField, 0x1234ABCD);
    Put32(stub, kOptionalHeader + 92, 16);     // data directories
    const size_t sections = kOptionalHeader + 224;
    for (uint32_t i = 0; i < 2; ++i) {
        Put32(stub, sections + i * 40 + 16, 0x200);              // raw size
        Put32(stub, sections + i * 40 + 20, 0x200 + i * 0x200);  // raw start
    }
    for (size_t p = 0x200; p < kStubSize; ++p) stub[p] = static_cast<uint8_t>("stub code "[p % 10]);
    return stub;
}

inline Bytes Text(const std::string& seed, size_t size) {
    Bytes bytes;
    while (bytes.size() < size) bytes.insert(bytes.end(), seed.begin(), seed.end());
    bytes.resize(size);
    return bytes;
}

// The decompressor segment as the build makes it: code up to just past the
// entry jump.
inline Bytes FakeDecompressor(size_t size = DECOMPRESSOR_ENTRY_OFFSET + DECOMPRESSOR_ENTRY_JUMP_SIZE) {
    return Text("decoder ", size);
}

// An installer of 5 or 11 elements, joined and recorded as the packer does
// it; any other count gives the shape a faulty packer would write.
inline Bytes Installer(size_t elementCount = kProductElementCount, const Bytes& stub = FakeStub(),
                       const Bytes& decompressor = FakeDecompressor()) {
    Bytes segment = decompressor;
    segment.resize(segment.size() + kIntegrityRecordSize, 0);
    std::vector<PackerPiece> pieces = {{"stub.exe", "stub", stub},
                                       {"blob.bin", "decompressor", segment},
                                       {"program.exe", "program", Text("program ", 3000)}};
    for (size_t element = 2; element < elementCount; ++element) {
        Bytes content = Text("element " + std::to_string(element) + " ", 500 + 100 * element);
        pieces.push_back({"element" + std::to_string(element), "compressed", EncodeSegment(content, false).segment});
    }
    Bytes image;
    std::string error;
    PayloadLayout layout;
    if (!JoinPieces(pieces, &image, &error) ||
        !ComputeIntegrityRecord(image.data(), static_cast<uint32_t>(image.size()),
                                static_cast<uint32_t>(elementCount), &layout))
        return Bytes();
    WriteIntegrityRecord(&layout.record, image.data() + layout.recordStart);
    return image;
}

// Signs an image the way Authenticode tools do: zero bytes up to a multiple
// of 8, then the certificate table, entered in the header with a new checksum.
inline Bytes Signed(Bytes image, size_t tableSize = 1500, uint8_t padding = 0) {
    while (image.size() % kCertificateAlignment) image.push_back(padding);
    uint32_t start = static_cast<uint32_t>(image.size());
    image.resize(image.size() + tableSize, 0x5A);
    Put32(image, kCertificateEntry, start);
    Put32(image, kCertificateEntry + 4, static_cast<uint32_t>(tableSize));
    Put32(image, kChecksumField, 0x00C0FFEE);
    return image;
}
}  // namespace test_installer
