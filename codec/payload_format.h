/*
 * The installer's payload: the one definition shared by the packer, the
 * stub's loader, the decompressor and the tests.
 *
 * An installer file is the stub followed by segments, each introduced by the
 * 25-byte separator 00 01 02 ... 18:
 *
 *   +------+-----+--------------+-----+-------------+-----+----------------+-----+----
 *   | stub | SEP | decompressor | SEP | raw segment | SEP | compressed seg | SEP | ...
 *   +------+-----+--------------+-----+-------------+-----+----------------+-----+----
 *    element 0     (not an element) element 1         element 2 ...
 *
 * The last segment runs to the end of the file. A file without a separator is
 * a bare stub: the installed uninstaller. The decompressor segment is flat
 * position-independent code entered at DECOMPRESSOR_ENTRY_OFFSET; the raw
 * segment (the product's program) is stored as is; every later segment is a
 * compressed segment as drawn below.
 *
 * Element roles: 0 the stub (written as "Uninstall.exe"), 1 to 4 the
 * product's files, 5 the advertising runtime's licence text, 6 to 10 the
 * runtime's five files. A payload carries either elements 0 to 4 or 0 to 10.
 *
 * The compressed segment:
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
#ifndef CODEC_PAYLOAD_FORMAT_H
#define CODEC_PAYLOAD_FORMAT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    /* The separator: byte k of it is k. No copy of it exists in the stub. */
    kSeparatorLength = 25,

    /* Element numbers. */
    kElementStub = 0,
    kElementProgram = 1,
    kElementDocument = 2,
    kElementLicence = 3,
    kElementWhatsNew = 4,
    kElementAdLicence = 5,
    kElementAdImage = 6,
    kElementAdIpcClient = 7,
    kElementAdSetup = 8,
    kElementAdTfde = 9,
    kElementAdHtmdeng = 10,
    kProductElementCount = 5,   /* elements 0 to 4 */
    kFullElementCount = 11,     /* with the advertising runtime */
    kAdRuntimeFileCount = 5,    /* elements 6 to 10 */

    kSegmentHeaderSize = 12,
    kSegmentMaxOutput = 500000,  /* the loader's output area */
    kSegmentMaxLiteralBits = 3,  /* lc + lp: bounds the decoder's stack use */
    kSegmentFilterNone = 0,
    kSegmentFilterX86 = 1,
};

/* The decompressor's result for a damaged segment: any count above
 * kSegmentMaxOutput means damage; this is the one it uses. */
#define SEGMENT_DAMAGED 0xFFFFFFFFu

/* The offset of the decompressor's entry point inside its segment; the
 * entry is a 5-byte relative jump, so a segment holds at least this much
 * more. The link script of the decompressor takes the value from here. */
#define DECOMPRESSOR_ENTRY_OFFSET 8426u
#define DECOMPRESSOR_ENTRY_JUMP_SIZE 5u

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

#ifdef __cplusplus
static_assert(kElementAdHtmdeng + 1 == kFullElementCount, "the runtime's files are the last elements");
static_assert(kElementAdImage + kAdRuntimeFileCount == kFullElementCount, "five runtime files");
static_assert(kElementWhatsNew + 1 == kProductElementCount, "the product's files come first");
static_assert(kSegmentMaxOutput < (1 << 24), "lengths are stored in 3 bytes");
#else
_Static_assert(kSegmentMaxOutput < (1 << 24), "lengths are stored in 3 bytes");
#endif

#endif
