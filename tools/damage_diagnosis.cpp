#include "tools/damage_diagnosis.h"

#include <cstdio>
#include <vector>

#include "codec/crc32.h"
#include "payload/payload_check.h"
#include "tools/element_table.h"
#include "tools/installer_pieces.h"

namespace {
const char kDecompressorPiece[] = "the decompressor segment";
const char kRecordPiece[] = "the integrity record";

std::string Number(uint32_t value) { return std::to_string(value); }

std::string ByteCount(uint32_t count) { return Number(count) + (count == 1 ? " byte" : " bytes"); }

std::string Hex(uint32_t value) {
    char text[11];
    std::snprintf(text, sizeof(text), "0x%08X", value);
    return text;
}

// Each check below looks at one piece; it fills *damage and returns true
// when that piece is the damaged one.

bool StubExtentDamage(const InstallerPieces& pieces, uint32_t length, DamagedPiece* damage) {
    if (!pieces.headersReadable) {
        *damage = {ElementLabel(kElementStub), 0, "has no readable 32-bit Windows program headers"};
        return true;
    }
    if (!pieces.stubComplete) {
        *damage = {ElementLabel(kElementStub), length,
                   "is cut short: the file ends at offset " + Number(length) +
                       ", inside the stub's image, which runs to " + Number(pieces.stub.imageEnd)};
        return true;
    }
    return false;
}

bool SignatureDamage(const InstallerPieces& pieces, uint32_t length, DamagedPiece* damage) {
    if (!pieces.isSigned) return false;
    const StubHeaders& stub = pieces.stub;
    const std::string table = "the certificate table the stub's header names (" + Number(stub.certificateSize) +
                              " bytes at offset " + Number(stub.certificateStart) + ")";
    // A table beyond the file is a damaged entry in the header: point there.
    if (stub.certificateStart > length || stub.certificateSize == 0) {
        *damage = {"the signature", stub.certificateEntryOffset, table + " is not inside the file (" + Number(length) +
                                                                     " bytes)"};
        return true;
    }
    if (uint64_t(stub.certificateStart) + stub.certificateSize != length) {
        *damage = {"the signature", stub.certificateStart,
                   table + " does not end where the file ends (" + Number(length) + ")"};
        return true;
    }
    if (stub.certificateStart < stub.imageEnd) {
        *damage = {"the signature", stub.certificateStart, table + " begins inside the stub's image"};
        return true;
    }
    return false;
}

bool LayoutDamage(const InstallerPieces& pieces, DamagedPiece* damage) {
    const uint32_t imageEnd = pieces.stub.imageEnd;
    if (!pieces.separatorAfterStub) {
        *damage = {"the separator after the stub", imageEnd,
                   "is missing: the stub's image ends at offset " + Number(imageEnd) +
                       " but no separator begins there"};
        return true;
    }
    if (!pieces.hasRecord) {
        const PayloadPiece& segment = pieces.decompressor;
        *damage = {kDecompressorPiece, segment.start,
                   pieces.elements.empty() && segment.start + segment.length == pieces.contentEnd
                       ? "no separator ends it"
                       : "is " + Number(segment.length) + " bytes, shorter than its code and integrity record (" +
                             Number(DECOMPRESSOR_SEGMENT_MIN_SIZE) + ")"};
        return true;
    }
    // A closed decompressor segment is always followed by the raw one.
    if (pieces.elements.size() < 2) {
        *damage = {ElementLabel(kElementProgram), pieces.elements[0].start,
                   "no separator ends it, so no compressed element follows"};
        return true;
    }
    return false;
}

uint32_t PackedStubCrc32(const uint8_t* image, const InstallerPieces& pieces) {
    std::vector<uint8_t> stub(image, image + pieces.stub.imageEnd);
    PayloadLayout layout;
    layout.stub = pieces.stub;
    layout.record = pieces.record;
    RestorePackedStub(stub.data(), layout);
    return Crc32(stub.data(), static_cast<uint32_t>(stub.size()));
}

std::string CrcMismatch(uint32_t found, uint32_t recorded, uint32_t recordStart) {
    return "its CRC-32 is " + Hex(found) + ", the integrity record (at offset " + Number(recordStart) + ") says " +
           Hex(recorded);
}

// The stub, the decompressor's code and the raw segment, in file order,
// once the record they are checked against looks like one.
bool LeadingPieceDamage(const uint8_t* image, const InstallerPieces& pieces, DamagedPiece* damage) {
    const IntegrityRecord& record = pieces.record;
    // Without a believable record nothing can be checked against it. A lost
    // separator after the segment shows the same way (the record is then read
    // from the wrong place), so the whole segment is named.
    if (record.elementCount != kProductElementCount && record.elementCount != kFullElementCount) {
        *damage = {kDecompressorPiece, pieces.decompressor.start,
                   "its integrity record (at offset " + Number(pieces.recordStart) + ") counts " +
                       Number(record.elementCount) + " elements where an installer holds " +
                       Number(kProductElementCount) + " or " + Number(kFullElementCount) +
                       ": the record or the separator after the segment is damaged"};
        return true;
    }
    uint32_t found = PackedStubCrc32(image, pieces);
    if (found != record.stubCrc32) {
        *damage = {ElementLabel(kElementStub), 0, CrcMismatch(found, record.stubCrc32, pieces.recordStart)};
        return true;
    }
    const PayloadPiece code = {pieces.decompressor.start, pieces.decompressor.length - kIntegrityRecordSize};
    found = Crc32(image + code.start, code.length);
    if (found != record.decompressorCrc32) {
        *damage = {kDecompressorPiece, code.start, CrcMismatch(found, record.decompressorCrc32, pieces.recordStart)};
        return true;
    }
    const PayloadPiece& raw = pieces.elements[0];
    found = Crc32(image + raw.start, raw.length);
    if (found != record.rawCrc32) {
        *damage = {ElementLabel(kElementProgram), raw.start, CrcMismatch(found, record.rawCrc32, pieces.recordStart)};
        return true;
    }
    const uint32_t compressedStart = pieces.elements[1].start;
    if (record.payloadEnd < compressedStart) {
        *damage = {kRecordPiece, pieces.recordStart,
                   "puts the payload's end at offset " + Number(record.payloadEnd) +
                       ", before the compressed elements begin (" + Number(compressedStart) + ")"};
        return true;
    }
    return false;
}

bool CutShort(const InstallerPieces& pieces) { return pieces.record.payloadEnd > pieces.contentEnd; }

std::string CutReason(const InstallerPieces& pieces) {
    return "the file's payload ends at offset " + Number(pieces.contentEnd) +
           ", the integrity record puts its end at " + Number(pieces.record.payloadEnd);
}

// Why one compressed piece is not a segment the decompressor takes, or "".
std::string SegmentFault(const uint8_t* image, const PayloadPiece& piece, bool isLastOfCutFile,
                         const InstallerPieces& pieces, std::vector<uint8_t>* output) {
    const uint8_t* segment = image + piece.start;
    if (piece.length < kSegmentHeaderSize)
        return isLastOfCutFile ? "is cut short: " + CutReason(pieces)
                               : "is " + Number(piece.length) + " bytes, shorter than a segment header";
    SegmentHeader header;
    if (!ReadSegmentHeader(segment, &header)) return "its segment header is damaged";
    if (!SegmentFitsPiece(segment, piece.length)) {
        if (isLastOfCutFile) return "is cut short: " + CutReason(pieces);
        return "its header states " + Number(header.compressedLength) + " compressed bytes, the piece holds " +
               Number(piece.length - kSegmentHeaderSize);
    }
    if (DecodeSegment(segment, output->data()) > kSegmentMaxOutput)
        return "does not decode: its stream or its CRC-32 (" + Hex(header.crc32) + ") is damaged";
    return "";
}

bool CompressedElementDamage(const uint8_t* image, const InstallerPieces& pieces, DamagedPiece* damage) {
    std::vector<uint8_t> output(kSegmentMaxOutput);
    const uint32_t count = pieces.record.elementCount;
    for (size_t k = 1; k < pieces.elements.size(); ++k) {
        const int element = static_cast<int>(k) + 1;
        const PayloadPiece& piece = pieces.elements[k];
        if (uint32_t(element) >= count) {
            *damage = {ElementLabel(element), piece.start,
                       "is one more than the " + Number(count) + " elements the integrity record counts"};
            return true;
        }
        bool isLastOfCutFile = k + 1 == pieces.elements.size() && CutShort(pieces);
        std::string fault = SegmentFault(image, piece, isLastOfCutFile, pieces, &output);
        if (!fault.empty()) {
            *damage = {ElementLabel(element), piece.start, fault};
            return true;
        }
    }
    if (pieces.elements.size() + 1 < count) {
        const int missing = static_cast<int>(pieces.elements.size()) + 1;
        *damage = {ElementLabel(missing), pieces.payloadEnd,
                   "is missing: " + (CutShort(pieces) ? CutReason(pieces)
                                                      : "the integrity record counts " + Number(count) +
                                                            " elements, the file holds " + Number(missing))};
        return true;
    }
    return false;
}

// Before the end of the file only a signature, after at most 7 zero bytes
// of alignment, may follow the payload's end that the record states.
bool TrailingBytesDamage(const uint8_t* image, const InstallerPieces& pieces, DamagedPiece* damage) {
    const uint32_t end = pieces.record.payloadEnd;
    if (end >= pieces.contentEnd) return false;
    bool alignment = pieces.isSigned && pieces.contentEnd - end < kCertificateAlignment;
    for (uint32_t p = end; alignment && p < pieces.contentEnd; ++p) alignment = image[p] == 0;
    if (alignment) return false;
    *damage = {"the end of the payload", end,
               ByteCount(pieces.contentEnd - end) + " after the payload's end that the integrity record states, " +
                   (pieces.isSigned ? "where only a signature's alignment may" : "where the file should end")};
    return true;
}

// Every element is there, so a payload end beyond the file is the record's
// fault.
bool RecordEndDamage(const InstallerPieces& pieces, DamagedPiece* damage) {
    if (pieces.record.payloadEnd <= pieces.contentEnd) return false;
    *damage = {kRecordPiece, pieces.recordStart,
               "puts the payload's end at offset " + Number(pieces.record.payloadEnd) + ", past its last byte (" +
                   Number(pieces.contentEnd) + ")"};
    return true;
}

bool CompressedRunDamage(const uint8_t* image, const InstallerPieces& pieces, DamagedPiece* damage) {
    const uint32_t start = pieces.elements[1].start;
    const uint32_t found = Crc32(image + start, pieces.record.payloadEnd - start);
    if (found == pieces.record.compressedCrc32) return false;
    *damage = {"the compressed elements", start,
               "every element decodes, but " + CrcMismatch(found, pieces.record.compressedCrc32, pieces.recordStart)};
    return true;
}
}  // namespace

DamagedPiece DiagnoseDamage(const uint8_t* image, uint32_t length) {
    DamagedPiece damage;
    InstallerPieces pieces = FindInstallerPieces(image, length);
    if (StubExtentDamage(pieces, length, &damage) || SignatureDamage(pieces, length, &damage) ||
        LayoutDamage(pieces, &damage) || LeadingPieceDamage(image, pieces, &damage) ||
        TrailingBytesDamage(image, pieces, &damage) || CompressedElementDamage(image, pieces, &damage) ||
        RecordEndDamage(pieces, &damage) || CompressedRunDamage(image, pieces, &damage))
        return damage;
    return {"the installer", 0, "does not pass the installer's integrity check"};
}

std::string DescribeDamage(const DamagedPiece& damage) {
    return damage.piece + " at offset " + std::to_string(damage.offset) + ": " + damage.reason;
}
