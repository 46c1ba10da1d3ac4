#include "payload/payload_check.h"

#include <string.h>

#include "codec/crc32.h"

namespace {
const uint32_t kStubElements = 2;  // the stub and the raw segment are not compressed

uint32_t Read32(const uint8_t* at) { return at[0] | at[1] << 8 | at[2] << 16 | uint32_t(at[3]) << 24; }

bool IsSigned(const StubHeaders& stub) { return stub.certificateStart != 0 || stub.certificateSize != 0; }

// True when nothing but a signature follows `end`: the file ends there, or
// the certificate table that the headers name starts after at most 7 zero
// bytes of alignment and runs exactly to the end of the file.
bool OnlySignatureAfter(const uint8_t* image, uint32_t length, uint32_t end, const StubHeaders& stub) {
    if (end > length) return false;
    if (!IsSigned(stub)) return end == length;
    uint32_t start = stub.certificateStart;
    if (start < end || start - end >= kCertificateAlignment) return false;
    if (start > length || stub.certificateSize == 0 || stub.certificateSize != length - start) return false;
    for (uint32_t p = end; p < start; ++p)
        if (image[p] != 0) return false;
    return true;
}

// The stub's CRC-32 as the packer wrote it: signing changes only its
// checksum field and its certificate entry, so those count as packed.
uint32_t PackedStubCrc32(const uint8_t* image, const StubHeaders& stub, uint32_t checksum) {
    // The field as it lies in the file: little-endian, as this machine
    // stores it (payload/stub_headers.cpp reads the headers on that ground).
    const uint32_t packedChecksum = checksum;
    const uint8_t noCertificate[kCertificateEntrySize] = {};
    uint32_t afterChecksum = stub.checksumOffset + sizeof(packedChecksum);
    uint32_t afterEntry = stub.certificateEntryOffset + kCertificateEntrySize;
    uint32_t crc = Crc32Continue(0, image, stub.checksumOffset);
    crc = Crc32Continue(crc, reinterpret_cast<const uint8_t*>(&packedChecksum), sizeof(packedChecksum));
    crc = Crc32Continue(crc, image + afterChecksum, stub.certificateEntryOffset - afterChecksum);
    crc = Crc32Continue(crc, noCertificate, kCertificateEntrySize);
    return Crc32Continue(crc, image + afterEntry, stub.imageEnd - afterEntry);
}

// Finds the decompressor and raw segments, each where the format puts it:
// separator 1 right at the end of the stub's image, separators 2 and 3
// closing the two segments. The compressed part runs to contentEnd.
bool FindPieces(const uint8_t* image, uint32_t contentEnd, PayloadLayout* layout) {
    uint32_t decompressorStart = FindSeparator(image, layout->stub.imageEnd, contentEnd);
    if (decompressorStart != layout->stub.imageEnd + kSeparatorLength) return false;

    uint32_t rawStart = FindSeparator(image, decompressorStart, contentEnd);
    if (rawStart == kNoSeparator) return false;
    uint32_t segmentLength = rawStart - kSeparatorLength - decompressorStart;
    if (segmentLength < DECOMPRESSOR_SEGMENT_MIN_SIZE) return false;
    layout->decompressorCode = {decompressorStart, segmentLength - kIntegrityRecordSize};
    layout->recordStart = decompressorStart + layout->decompressorCode.length;

    uint32_t compressedStart = FindSeparator(image, rawStart, contentEnd);
    if (compressedStart == kNoSeparator) return false;
    layout->raw = {rawStart, compressedStart - kSeparatorLength - rawStart};
    layout->compressed = {compressedStart, contentEnd - compressedStart};
    return true;
}

// A call, never inlined: three pieces are checked, each inlined copy
// cost more than the call.
__attribute__((noinline)) uint32_t PieceCrc32(const uint8_t* image, const PayloadPiece& piece) {
    return Crc32(image + piece.start, piece.length);
}

bool IsPackedElementCount(uint32_t count) { return count == kProductElementCount || count == kFullElementCount; }

// Every piece against the record. Runs after the layout is known and before
// anything of the payload is used.
bool MatchesRecord(const uint8_t* image, const PayloadLayout& layout) {
    const IntegrityRecord& record = layout.record;
    return CountPayloadPieces(image + layout.compressed.start, layout.compressed.length) ==
               record.elementCount - kStubElements &&
           PackedStubCrc32(image, layout.stub, record.stubChecksum) == record.stubCrc32 &&
           PieceCrc32(image, layout.decompressorCode) == record.decompressorCrc32 &&
           PieceCrc32(image, layout.raw) == record.rawCrc32 &&
           PieceCrc32(image, layout.compressed) == record.compressedCrc32;
}
}  // namespace

PayloadKind CheckPayloadImage(const uint8_t* image, uint32_t length, PayloadLayout* layout) {
    StubHeaders& stub = layout->stub;
    if (!ReadStubHeaders(image, length, &stub)) return PayloadKind::Damaged;
    if (OnlySignatureAfter(image, length, stub.imageEnd, stub)) return PayloadKind::BareStub;

    // A file longer than its image must carry a payload right behind it.
    uint32_t contentEnd = IsSigned(stub) ? stub.certificateStart : length;
    if (contentEnd > length || stub.imageEnd >= contentEnd) return PayloadKind::Damaged;
    if (!FindPieces(image, contentEnd, layout)) return PayloadKind::Damaged;

    IntegrityRecord& record = layout->record;
    ReadIntegrityRecord(image + layout->recordStart, &record);
    if (!IsPackedElementCount(record.elementCount)) return PayloadKind::Damaged;
    if (record.payloadEnd < layout->compressed.start || !OnlySignatureAfter(image, length, record.payloadEnd, stub))
        return PayloadKind::Damaged;
    layout->compressed.length = record.payloadEnd - layout->compressed.start;
    return MatchesRecord(image, *layout) ? PayloadKind::Installer : PayloadKind::Damaged;
}

bool ComputeIntegrityRecord(const uint8_t* image, uint32_t length, uint32_t elementCount, PayloadLayout* layout) {
    if (!ReadStubHeaders(image, length, &layout->stub) || layout->stub.imageEnd >= length) return false;
    if (!FindPieces(image, length, layout)) return false;
    IntegrityRecord& record = layout->record;
    record.stubChecksum = Read32(image + layout->stub.checksumOffset);
    record.stubCrc32 = PackedStubCrc32(image, layout->stub, record.stubChecksum);
    record.decompressorCrc32 = PieceCrc32(image, layout->decompressorCode);
    record.rawCrc32 = PieceCrc32(image, layout->raw);
    record.compressedCrc32 = PieceCrc32(image, layout->compressed);
    record.payloadEnd = length;
    record.elementCount = elementCount;
    return true;
}

void RestorePackedStub(uint8_t* stub, const PayloadLayout& layout) {
    // Little-endian, as the field lies in the file.
    memcpy(stub + layout.stub.checksumOffset, &layout.record.stubChecksum, sizeof(uint32_t));
    for (uint32_t k = 0; k < kCertificateEntrySize; ++k) stub[layout.stub.certificateEntryOffset + k] = 0;
}
