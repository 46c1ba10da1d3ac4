// The decompressor segment, made runnable: copied into memory of its own,
// switched from writable to executable (never both at once) and called at
// its fixed entry point.
#pragma once

#include <stdint.h>

class Decompressor {
public:
    Decompressor() : m_code(nullptr) {}
    ~Decompressor();

    // code: the decompressor segment without its integrity record, already
    // checked against it. False when it is too short to hold its whole entry
    // jump or the memory cannot be had.
    bool Load(const uint8_t* code, uint32_t size);
    bool IsLoaded() const { return m_code != nullptr; }

    // Decodes one compressed segment into output (room for 500,000 bytes);
    // returns the count, above 500,000 when the segment is damaged.
    uint32_t Decode(const uint8_t* segment, uint8_t* output) const;

private:
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    uint8_t* m_code;
};
