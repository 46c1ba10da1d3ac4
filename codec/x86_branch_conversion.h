/*
 * The x86 filter's conversions themselves, shared by the decompressor
 * (codec/x86_filter.c, undoing them) and the packer
 * (codec/x86_filter_encode.c, applying them), so that the two directions
 * cannot drift apart: each function takes the direction as a constant, and
 * the compiler keeps only the one its caller needs.
 *
 * Both work on buffer[start, end) as on a whole element of its own (state
 * starts fresh at start, and no instruction reaching past end is
 * converted), but count each position from buffer[0]: a relative target at
 * offset p becomes absolute as seen from the element's start.
 *
 * ConvertBranches is the branch/call/jump filter of the xz tools. An E8
 * (call) or E9 (jmp) byte is followed by a 32-bit displacement. Only a
 * displacement whose top byte is 00 or FF (within 16 MB either way) is
 * converted, and the converted value again has a top byte of 00 or FF, so
 * that the other direction recognises the same instructions. Opcodes closer
 * together than an instruction's length are remembered in a small mask
 * that decides, in both directions alike, which of them to leave alone.
 */
#ifndef CODEC_X86_BRANCH_CONVERSION_H
#define CODEC_X86_BRANCH_CONVERSION_H

#include <stdint.h>

#define X86_CONVERSION_STEP static inline __attribute__((always_inline))

/* A byte that may be the top byte of a converted target: 00 or FF. */
X86_CONVERSION_STEP int IsTargetTopByte(uint32_t byte) { return byte == 0 || byte == 0xFF; }

/* The mask tables are packed into immediates so that the code reads no
 * constant data (the decompressor must run from any address). */
X86_CONVERSION_STEP int MaskAllowsConversion(uint32_t mask) { return (0x17u >> mask) & 1; }
X86_CONVERSION_STEP uint32_t MaskBitNumber(uint32_t mask) { return (0xFFA4u >> (mask * 2)) & 3; }

X86_CONVERSION_STEP void ConvertBranches(uint8_t* buffer, uint32_t start, uint32_t end, int encoding) {
    if (end < start || end - start < 5) return;
    uint32_t previousMask = 0;
    uint32_t previousPosition = start - 5;
    uint32_t limit = end - 5;
    uint32_t position = start;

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
                target = encoding ? source + (position + 5) : source - (position + 5);
                if (previousMask == 0) break;
                uint32_t shift = 24 - MaskBitNumber(previousMask >> 1) * 8;
                if (!IsTargetTopByte((target >> shift) & 0xFF)) break;
                source = target ^ ((1u << (shift + 8)) - 1);
            }
            buffer[position + 4] = (uint8_t) ~(((target >> 24) & 1) - 1);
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

/* Conditional near jumps (0F 80 .. 0F 8F, then a 32-bit displacement) in
 * buffer[start, end), for kSegmentFilterX86CodeSectionsJcc, after
 * ConvertBranches when encoding and before it when decoding. A jump whose
 * target (the instruction's end plus the displacement, counted from
 * buffer[0]) lies inside the element, buffer[0, size), gets that target in
 * place of its displacement. The displacements that already read like such a
 * target, size - end_of_instruction up to size, move to the values just
 * below 0, which no target takes: on the values from -end_of_instruction to
 * size the conversion is a rotation, so that each direction undoes the
 * other exactly whatever the bytes. Every opcode pair found is passed over
 * with its displacement, converted or not, so that both directions visit
 * the same instructions. size is at most kSegmentMaxOutput: no sum wraps. */
X86_CONVERSION_STEP void ConvertConditionalJumps(uint8_t* buffer, uint32_t start, uint32_t end, uint32_t size,
                                                 int encoding) {
    uint32_t position = start;
    while (position + 6 <= end) {
        if (buffer[position] != 0x0F || (buffer[position + 1] & 0xF0) != 0x80) {
            ++position;
            continue;
        }
        uint8_t* field = buffer + position + 2;
        position += 6;
        uint32_t span = size + position;
        uint32_t value =
            (uint32_t)field[0] | (uint32_t)field[1] << 8 | (uint32_t)field[2] << 16 | (uint32_t)field[3] << 24;
        uint32_t shifted = value + position; /* the target, for the jumps converted */
        if (shifted >= span) continue;
        if (encoding)
            shifted = shifted + position < span ? shifted + position : shifted + position - span;
        else
            shifted = shifted >= position ? shifted - position : shifted + size;
        value = shifted - position;
        field[0] = (uint8_t)value;
        field[1] = (uint8_t)(value >> 8);
        field[2] = (uint8_t)(value >> 16);
        field[3] = (uint8_t)(value >> 24);
    }
}

#endif
