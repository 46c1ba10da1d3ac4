// Any file image: the scan must stay inside it and cover it exactly, and the
// loader's check must stay inside it and, when it takes the image, hand out
// pieces that lie inside it in file order.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "payload/payload_check.h"
#include "payload/payload_scan.h"

namespace {
void CheckScan(const uint8_t* data, uint32_t length) {
    PayloadPieceScanner scanner(data, length);
    PayloadPiece piece;
    uint64_t covered = 0;
    uint32_t pieces = 0;
    while (scanner.Next(&piece)) {
        if (piece.start != covered + (pieces ? kSeparatorLength : 0)) std::abort();
        if (uint64_t(piece.start) + piece.length > length) std::abort();
        covered = uint64_t(piece.start) + piece.length;
        ++pieces;
    }
    if (covered != length || pieces != CountPayloadPieces(data, length)) std::abort();
}

bool Inside(const PayloadPiece& piece, uint32_t length) { return uint64_t(piece.start) + piece.length <= length; }

void CheckLayout(const uint8_t* data, uint32_t length) {
    // An exactly sized copy, so that a read past the end is caught.
    std::unique_ptr<uint8_t[]> image(new uint8_t[length ? length : 1]);
    std::memcpy(image.get(), data, length);
    PayloadLayout layout;
    PayloadKind kind = CheckPayloadImage(image.get(), length, &layout);
    if (kind == PayloadKind::Damaged) return;
    if (layout.stub.imageEnd > length) std::abort();
    if (kind == PayloadKind::BareStub) return;

    if (!Inside(layout.decompressorCode, length) || !Inside(layout.raw, length) || !Inside(layout.compressed, length))
        std::abort();
    if (layout.decompressorCode.length < DECOMPRESSOR_ENTRY_OFFSET + DECOMPRESSOR_ENTRY_JUMP_SIZE) std::abort();
    if (layout.decompressorCode.start < layout.stub.imageEnd || layout.raw.start < layout.recordStart ||
        layout.compressed.start < layout.raw.start + layout.raw.length)
        std::abort();
    if (layout.record.elementCount != kProductElementCount && layout.record.elementCount != kFullElementCount)
        std::abort();
    std::unique_ptr<uint8_t[]> stub(new uint8_t[layout.stub.imageEnd]);
    std::memcpy(stub.get(), image.get(), layout.stub.imageEnd);
    RestorePackedStub(stub.get(), layout);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint32_t length = static_cast<uint32_t>(size);
    CheckScan(data, length);
    CheckLayout(data, length);
    return 0;
}
