/*
 * The compressed payload segment: the one definition shared by the packer,
 * the stub's loader, the decompressor and the tests.
 *
 *   offset  size  field
 *   ------  ----  ---------------------------------------------------------
 *        0     4  CRC-32 of the uncompressed bytes (IEEE, as zip and xz)
 *        4     3  uncompressed length, at most 500,000
 *        7     3  compressed length: bytes of the LZMA stream that follow
 *       10     1  filter: 0 none, 1 x86 branch/call/jump (executables)
 *       11     1  LZMA properties byte: (pb * 5 + lp) * 9 + lc, lc + lp <= 3
 *       12     n  raw LZMA stream (range coder start byte first; no end
 *                 marker is needed, the stated length ends it)
 *
 * All numbers are little-endian. A segment is exactly 12 + n bytes: the
 * loader checks that against the piece it cut from the file before it calls
 * the decompressor, which then never reads past byte 12 + n.
 */
#ifndef CODEC_SEGMENT_FORMAT_H
#define CODEC_SEGMENT_FORMAT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    kSegmentHeaderSize = 12,
    kSegmentMaxOutput = 500000,  /* the loader's output area */
    kSegmentMaxLiteralBits = 3,  /* lc + lp: bounds the decoder's stack use */
    kSegmentFilterNone = 0,
    kSegmentFilterX86 = 1,
};

/* The decompressor's result for a damaged segment: any count above
 * kSegmentMaxOutput means damage; this is the one it uses. */
#define SEGMENT_DAMAGED 0xFFFFFFFFu

/* The offset of the decompressor's entry point inside its segment. */
#define DECOMPRESSOR_ENTRY_OFFSET 8426u

typedef struct SegmentHeader {
    uint32_t crc32;
    uint32_t uncompressedLength;
    uint32_t compressedLength;
    uint8_t filter;
    uint8_t lzmaProperties;
} SegmentHeader;

/* Fills *header from the first kSegmentHeaderSize bytes; 0 when a field is
 * out of range (length over the output area, unknown filter, properties the
 * decoder does not take), 1 otherwise. */
int ReadSegmentHeader(const uint8_t* bytes, SegmentHeader* header);

void WriteSegmentHeader(const SegmentHeader* header, uint8_t* bytes);

/* 1 when a piece of segmentSize bytes holds a valid header whose compressed
 * length accounts for exactly the rest of the piece. */
int SegmentFitsPiece(const uint8_t* segment, uint32_t segmentSize);

/* The decompressor: decodes one segment into output (room for
 * kSegmentMaxOutput bytes) and returns the decoded length, or
 * SEGMENT_DAMAGED when the stream is inconsistent or its CRC differs.
 * Reads at most 12 + compressedLength bytes of segment. */
uint32_t DecodeSegment(const uint8_t* segment, uint8_t* output);

#ifdef __cplusplus
}
#endif

#endif
