/*
 * The range decoder's bit-level steps, for codec/lzma_decoder.c alone.
 *
 * Every step is forced inline: the decoder keeps its RangeDecoder in a local
 * that never escapes, so the compiler holds range, code and the input
 * pointer in registers across the whole decoding loop instead of in memory.
 *
 * Input is read lazily, one byte in a normalization at most, and never
 * past `end`: a normalization that finds no byte left shifts in a zero and
 * marks the stream as overrun, which the decoder reports as damage.
 */
#ifndef CODEC_RANGE_DECODER_H
#define CODEC_RANGE_DECODER_H

#include <stdint.h>

#define RANGE_DECODER_STEP static inline __attribute__((always_inline))

enum {
    kProbabilityBits = 11,
    kProbabilityOne = 1 << kProbabilityBits,
    kMoveBits = 5,
    kTopValue = 1u << 24,
    /* A probability that only ever moves by (kProbabilityOne - p) >> kMoveBits
     * upwards stops here; see DecodeTreeBit. */
    kProbabilityCeiling = kProbabilityOne - (1 << kMoveBits) + 1,
};

typedef uint16_t Probability;

typedef struct RangeDecoder {
    const uint8_t* next;
    const uint8_t* end;
    uint32_t range;
    uint32_t code;
    uint32_t overrun; /* set once the stream asked for a byte past its end */
} RangeDecoder;

RANGE_DECODER_STEP void Normalize(RangeDecoder* rc) {
    if (rc->range < kTopValue) {
        rc->range <<= 8;
        rc->code <<= 8;
        if (rc->next == rc->end)
            rc->overrun = 1;
        else
            rc->code |= *rc->next++;
    }
}

/* For the bits that decide the kind of symbol: they follow the data's
 * structure, so the processor predicts the branch well. */
RANGE_DECODER_STEP unsigned DecodeBit(RangeDecoder* rc, Probability* probability) {
    Normalize(rc);
    uint32_t p = *probability;
    uint32_t bound = (rc->range >> kProbabilityBits) * p;
    if (rc->code < bound) {
        rc->range = bound;
        *probability = (Probability)(p + ((kProbabilityOne - p) >> kMoveBits));
        return 0;
    }
    rc->range -= bound;
    rc->code -= bound;
    *probability = (Probability)(p - (p >> kMoveBits));
    return 1;
}

/* ifOne when bit is 1, else ifZero, by a mask: no branch on any processor. */
RANGE_DECODER_STEP uint32_t ChooseByMask(uint32_t bit, uint32_t ifOne, uint32_t ifZero) {
    return ifZero ^ ((ifOne ^ ifZero) & (0u - bit));
}

/* The same choice as the fastest code for the processor at hand. x86-64 has
 * a conditional move, which the compiler picks for a plain ?:; the blob's
 * processor (i586) has none, and there the compiler would branch. */
RANGE_DECODER_STEP uint32_t Choose(uint32_t bit, uint32_t ifOne, uint32_t ifZero) {
#if defined(__x86_64__)
    return bit ? ifOne : ifZero;
#else
    return ChooseByMask(bit, ifOne, ifZero);
#endif
}

/* For the bits of literals, lengths and distances, which are close to
 * random: computed without a branch, so that the processor never
 * mispredicts them. Same result as DecodeBit; p is *probability, loaded by
 * the caller (see DecodeTree). The update of p is p - (p - target) / 32
 * rounded down, with target 0 after a 1 and kProbabilityCeiling after a 0,
 * which equals DecodeBit's two formulas; the unsigned wrap-around of
 * p - target vanishes in the 16-bit store. */
RANGE_DECODER_STEP uint32_t DecodeBitOf(RangeDecoder* rc, Probability* probability, uint32_t p) {
    Normalize(rc);
    uint32_t bound = (rc->range >> kProbabilityBits) * p;
    uint32_t bit = rc->code >= bound;
    rc->range = Choose(bit, rc->range - bound, bound);
    rc->code = Choose(bit, rc->code - bound, rc->code);
    *probability = (Probability)(p - ((p - Choose(bit, 0, kProbabilityCeiling)) >> kMoveBits));
    return bit;
}

RANGE_DECODER_STEP uint32_t DecodeTreeBit(RangeDecoder* rc, Probability* probability) {
    return DecodeBitOf(rc, probability, *probability);
}

/* Most significant bit first; returns 0 .. 2^bits - 1. tree[1] is the root
 * and node n's children are 2n and 2n + 1.
 *
 * Decoding is a chain: each bit picks the probability of the next. Loading
 * both children's probabilities before the bit is known, and choosing
 * between the two afterwards, takes the load off that chain. The last level
 * is decoded apart, so that nothing past the tree is read. */
RANGE_DECODER_STEP uint32_t DecodeTree(RangeDecoder* rc, Probability* tree, unsigned bits) {
    uint32_t node = 1;
    uint32_t p = tree[1];
    for (unsigned i = 1; i < bits; ++i) {
        uint32_t ifZero = tree[node * 2], ifOne = tree[node * 2 + 1];
        uint32_t bit = DecodeBitOf(rc, &tree[node], p);
        node = node * 2 + bit;
        p = Choose(bit, ifOne, ifZero);
    }
    node = node * 2 + DecodeBitOf(rc, &tree[node], p);
    return node - (1u << bits);
}

/* Least significant bit first. */
RANGE_DECODER_STEP uint32_t DecodeReverseTree(RangeDecoder* rc, Probability* tree, unsigned bits) {
    uint32_t node = 1;
    uint32_t symbol = 0;
    for (unsigned i = 0; i < bits; ++i) {
        uint32_t bit = DecodeTreeBit(rc, &tree[node]);
        node = (node << 1) | bit;
        symbol |= bit << i;
    }
    return symbol;
}

/* Bits of even probability, most significant first. */
RANGE_DECODER_STEP uint32_t DecodeDirectBits(RangeDecoder* rc, unsigned count) {
    uint32_t result = 0;
    do {
        Normalize(rc);
        rc->range >>= 1;
        uint32_t bit = rc->code >= rc->range;
        rc->code -= rc->range & (0u - bit);
        result = (result << 1) | bit;
    } while (--count);
    return result;
}

#endif
