#include "tools/installer_pieces.h"

namespace {
// The compressed pieces end at the record's payload end when it is
// believable (a signature's alignment bytes then stay out of the last
// element), else wherever the content ends.
uint32_t ChoosePayloadEnd(const InstallerPieces& pieces, uint32_t compressedStart) {
    const uint32_t recorded = pieces.record.payloadEnd;
    if (pieces.hasRecord && recorded >= compressedStart && recorded <= pieces.contentEnd) return recorded;
    return pieces.contentEnd;
}

// True when a separator closes the decompressor segment.
bool FindDecompressor(const uint8_t* image, InstallerPieces* pieces) {
    const uint32_t start = pieces->stub.imageEnd + kSeparatorLength;
    const uint32_t next = FindSeparator(image, start, pieces->contentEnd);
    const uint32_t end = next == kNoSeparator ? pieces->contentEnd : next - kSeparatorLength;
    pieces->decompressor = {start, end - start};
    if (next != kNoSeparator && pieces->decompressor.length >= DECOMPRESSOR_SEGMENT_MIN_SIZE) {
        pieces->hasRecord = true;
        pieces->recordStart = end - kIntegrityRecordSize;
        ReadIntegrityRecord(image + pieces->recordStart, &pieces->record);
    }
    return next != kNoSeparator;
}

void FindElements(const uint8_t* image, InstallerPieces* pieces) {
    const uint32_t rawStart = pieces->decompressor.start + pieces->decompressor.length + kSeparatorLength;
    uint32_t afterRaw = FindSeparator(image, rawStart, pieces->contentEnd);
    if (afterRaw == kNoSeparator) {
        pieces->elements.push_back({rawStart, pieces->contentEnd - rawStart});
        return;
    }
    pieces->elements.push_back({rawStart, afterRaw - kSeparatorLength - rawStart});
    const uint32_t end = ChoosePayloadEnd(*pieces, afterRaw);
    pieces->payloadEnd = end;
    PayloadPieceScanner scanner(image + afterRaw, end - afterRaw);
    PayloadPiece piece;
    while (scanner.Next(&piece)) pieces->elements.push_back({afterRaw + piece.start, piece.length});
}
}  // namespace

InstallerPieces FindInstallerPieces(const uint8_t* image, uint32_t length) {
    InstallerPieces pieces;
    pieces.payloadEnd = length;
    if (!ReadStubHeaders(image, length, &pieces.stub)) return pieces;
    pieces.headersReadable = true;
    const StubHeaders& stub = pieces.stub;
    pieces.isSigned = stub.certificateStart != 0 || stub.certificateSize != 0;
    pieces.contentEnd = pieces.isSigned && stub.certificateStart <= length ? stub.certificateStart : length;
    pieces.payloadEnd = pieces.contentEnd;
    pieces.stubComplete = stub.imageEnd <= length;
    if (!pieces.stubComplete) return pieces;
    // Up to 7 alignment bytes may stand between an image and its signature.
    const bool bareStub = pieces.contentEnd - stub.imageEnd < (pieces.isSigned ? kCertificateAlignment : 1) &&
                          FindSeparator(image, stub.imageEnd, pieces.contentEnd) == kNoSeparator;
    if (bareStub || stub.imageEnd >= pieces.contentEnd) return pieces;

    pieces.separatorAfterStub =
        FindSeparator(image, stub.imageEnd, pieces.contentEnd) == stub.imageEnd + kSeparatorLength;
    if (!pieces.separatorAfterStub) return pieces;
    if (FindDecompressor(image, &pieces)) FindElements(image, &pieces);
    return pieces;
}
