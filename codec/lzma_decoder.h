/*
 * A one-call raw LZMA decoder into a caller's buffer that holds the whole
 * output (so the output itself is the dictionary).
 *
 * Contract:
 * - Reads at most inputSize bytes of input, and only as far as the stream
 *   needs (one byte past its last bit, see the end of LzmaDecode); writes
 *   exactly outputSize bytes of output on success, never more on any path.
 * - Every match distance is checked against what has been produced, every
 *   match length against the room that is left.
 * - No allocation and no writable globals: the probability model lives on
 *   the stack (about 16 KB with lc + lp <= 3).
 * - Decoding stops when outputSize bytes are produced; an end marker before
 *   that point is damage, one right at it is accepted.
 *
 * Returns 0 on success, 1 when the stream is damaged (input exhausted,
 * impossible distance or length, bad start byte, unsupported properties).
 */
#ifndef CODEC_LZMA_DECODER_H
#define CODEC_LZMA_DECODER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

int LzmaDecode(const uint8_t* input, uint32_t inputSize, uint8_t properties, uint8_t* output, uint32_t outputSize);

#ifdef __cplusplus
}
#endif

#endif
