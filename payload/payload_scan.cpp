#include "payload/payload_scan.h"

uint32_t FindSeparator(const uint8_t* bytes, uint32_t from, uint32_t length) {
    for (uint32_t p = from; p < length; ++p) {
        uint32_t k = 0;
        while (k < kSeparatorLength && p + k < length && bytes[p + k] == k) ++k;
        if (k == kSeparatorLength) return p + kSeparatorLength;
    }
    return kNoSeparator;
}

PayloadPieceScanner::PayloadPieceScanner(const uint8_t* image, uint32_t length)
    : m_image(image), m_length(length), m_start(0), m_next(FindSeparator(image, 0, length)), m_done(false) {}

bool PayloadPieceScanner::Next(PayloadPiece* piece) {
    if (m_done) return false;
    if (m_next == kNoSeparator) {
        *piece = {m_start, m_length - m_start};
        m_done = true;
        return true;
    }
    *piece = {m_start, m_next - kSeparatorLength - m_start};
    m_start = m_next;
    m_next = FindSeparator(m_image, m_next, m_length);
    return true;
}

uint32_t CountPayloadPieces(const uint8_t* image, uint32_t length) {
    // The separators counted directly, each search starting where the last
    // one ended, as the scanner does: no second inlined copy of the scanner.
    uint32_t count = 1;
    for (uint32_t at = 0; (at = FindSeparator(image, at, length)) != kNoSeparator;) ++count;
    return count;
}
