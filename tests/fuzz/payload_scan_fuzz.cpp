// Any file image: the scan must stay inside it and cover it exactly.
#include <cstdlib>

#include "payload/payload_scan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint32_t length = static_cast<uint32_t>(size);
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
    return 0;
}
