#include "codec/x86_filter.h"

/* A byte that may be the top byte of a converted target: 00 or FF. */
static inline int IsTargetTopByte(uint32_t byte) { return byte == 0 || byte == 0xFF; }

/* The filter remembers, in a 3-bit mask, which of the previous bytes were
 * E8/E9 opcodes that it had to leave alone. Some patterns of those forbid a
 * conversion; the tables are packed into immediates so that the code reads
 * no constant data (the decompressor must run from any address). */
static inline int MaskAllowsConversion(uint32_t mask) { return (0x17u >> mask) & 1; }
static inline uint32_t MaskBitNumber(uint32_t mask) { return (0xFFA4u >> (mask * 2)) & 3; }

void X86FilterDecode(uint8_t* buffer, uint32_t size) {
    if (size < 5) return;
    uint32_t previousMask = 0;
    uint32_t previousPosition = (uint32_t)-5;
    uint32_t limit = size - 5;
    uint32_t position = 0;

    while (position <= limit) {
        uint32_t opcode = buffer[position];
        if (opcode != 0xE8 && opcode != 0xE9) {
            ++position;
            continue;
        }

        uint32_t distance = position - previousPosition;
        previousPosition = position;
        if (distance > 5) {
            previousMask = 0;
        } else {
            for (uint32_t i = 0; i < distance; ++i) previousMask = (previousMask & 0x77) << 1;
        }

        uint32_t top = buffer[position + 4];
        if (IsTargetTopByte(top) && MaskAllowsConversion((previousMask >> 1) & 7) && (previousMask >> 1) < 0x10) {
            uint32_t source = top << 24 | (uint32_t)buffer[position + 3] << 16 | (uint32_t)buffer[position + 2] << 8 |
                              buffer[position + 1];
            uint32_t target;
            for (;;) {
                target = source - (position + 5);
                if (previousMask == 0) break;
                uint32_t shift = 24 - MaskBitNumber(previousMask >> 1) * 8;
                if (!IsTargetTopByte((target >> shift) & 0xFF)) break;
                source = target ^ ((1u << (shift + 8)) - 1);
            }
            buffer[position + 4] = (uint8_t)~(((target >> 24) & 1) - 1);
            buffer[position + 3] = (uint8_t)(target >> 16);
            buffer[position + 2] = (uint8_t)(target >> 8);
            buffer[position + 1] = (uint8_t)target;
            position += 5;
            previousMask = 0;
        } else {
            ++position;
            previousMask |= 1;
            if (IsTargetTopByte(top)) previousMask |= 0x10;
        }
    }
}
