// Finding the pieces of an installer image (layout in codec/payload_format.h):
// piece 0 the stub, piece 1 the decompressor, piece 2 the raw segment, then
// the compressed segments. Platform-free.
#pragma once

#include <stdint.h>

#include "codec/payload_format.h"

const uint32_t kNoSeparator = 0xFFFFFFFFu;  // -1 as a 32-bit position

// Position just after the first complete separator that begins at or after
// `from` and lies wholly below `length`, or kNoSeparator. Compares each byte
// with its index in the separator, so no copy of the separator exists in the
// program (which would otherwise split itself at that copy).
uint32_t FindSeparator(const uint8_t* bytes, uint32_t from, uint32_t length);

struct PayloadPiece {
    uint32_t start;
    uint32_t length;
};

// Walks the pieces of an image in file order.
class PayloadPieceScanner {
public:
    PayloadPieceScanner(const uint8_t* image, uint32_t length);
    // Fills the next piece; false when every piece has been handed out.
    bool Next(PayloadPiece* piece);

private:
    const uint8_t* m_image;
    uint32_t m_length;
    uint32_t m_start;
    uint32_t m_next;  // end of the separator that closes the current piece
    bool m_done;
};

// How many pieces the image holds: the separators found plus one.
uint32_t CountPayloadPieces(const uint8_t* image, uint32_t length);
