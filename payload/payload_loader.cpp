#include "payload/payload_loader.h"

#include <stdlib.h>
#include <string.h>

#include "payload/decompressor.h"
#include "payload/payload_scan.h"
#include "codec/payload_format.h"
#include "framework/file.h"

namespace {
// A file image in memory, released on every path.
struct FileImage {
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    ~FileImage() { free(bytes); }
};

bool ReadWholeFile(const char* path, FileImage* image) {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return false;
    DWORD length = file.GetLength();
    if (length == static_cast<DWORD>(-1)) return false;
    image->bytes = static_cast<uint8_t*>(malloc(length ? length : 1));
    if (!image->bytes) return false;
    image->length = length;
    return file.Read(image->bytes, length) == length;
}

bool AppendCopy(PayloadArray* payload, const uint8_t* bytes, uint32_t length) {
    uint8_t* copy = static_cast<uint8_t*>(malloc(length ? length : 1));
    if (!copy) return false;
    memcpy(copy, bytes, length);
    return payload->Add({copy, length});
}

// Decompresses one compressed piece (from a private copy, as the
// decompressor may be handed nothing that other code still reads) and
// appends a block of exactly the decoded size.
bool AppendDecompressed(PayloadArray* payload, const Decompressor& decompressor, const uint8_t* piece,
                        uint32_t length, uint8_t* outputArea) {
    if (!SegmentFitsPiece(piece, length)) return false;
    uint8_t* copy = static_cast<uint8_t*>(malloc(length));
    if (!copy) return false;
    memcpy(copy, piece, length);
    uint32_t count = decompressor.Decode(copy, outputArea);
    free(copy);
    if (count > kSegmentMaxOutput) return false;
    return AppendCopy(payload, outputArea, count);
}

bool SplitImage(const FileImage& image, PayloadArray* payload) {
    uint32_t pieceCount = CountPayloadPieces(image.bytes, image.length);
    if (pieceCount == 1) return AppendCopy(payload, image.bytes, image.length);
    // Stub, decompressor, raw segment and at least one compressed segment.
    if (pieceCount < 4) return false;

    PayloadPieceScanner scanner(image.bytes, image.length);
    PayloadPiece stub, decompressorPiece, raw, piece;
    scanner.Next(&stub);
    scanner.Next(&decompressorPiece);
    scanner.Next(&raw);
    if (!AppendCopy(payload, image.bytes + stub.start, stub.length)) return false;

    Decompressor decompressor;
    if (!decompressor.Load(image.bytes + decompressorPiece.start, decompressorPiece.length)) return false;
    if (!AppendCopy(payload, image.bytes + raw.start, raw.length)) return false;

    uint8_t* outputArea = static_cast<uint8_t*>(malloc(kSegmentMaxOutput));
    if (!outputArea) return false;
    bool intact = true;
    while (intact && scanner.Next(&piece))
        intact = AppendDecompressed(payload, decompressor, image.bytes + piece.start, piece.length, outputArea);
    free(outputArea);
    return intact;
}
}  // namespace

bool LoadPayloadFile(const char* path, PayloadArray* payload) {
    FileImage image;
    if (!ReadWholeFile(path, &image)) return false;
    return SplitImage(image, payload);
}
