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
 * The last segment runs to the payload end (the end of the file, unless a
 * signature follows). A file that is the stub alone is a bare stub: the
 * installed uninstaller. The decompressor segment is flat
 * position-independent code entered at DECOMPRESSOR_ENTRY_OFFSET; the raw
 * segment (the product's program) is stored as is; every later segment is a
 * compressed segment as drawn below.
 *
 * Nothing is used before it is checked. The stub's extent comes from its own
 * PE headers (the end of its last section's raw data): the first separator
 * must begin exactly there. A file that is exactly that image is a bare stub;
 * anything longer without a separator there is damaged. The decompressor
 * segment ends with the integrity record, which the loader verifies in full
 * before it makes one byte of the decompressor executable:
 *
 *   +------------------------------------+------------------+
 *   | decompressor code (entry at 8426)  | integrity record |  = decompressor segment
 *   +------------------------------------+------------------+
 *
 *   offset  size  field (each little-endian)
 *   ------  ----  ---------------------------------------------------------
 *        0     4  CRC-32 of the stub as packed: its certificate-table entry
 *                 zero, its checksum field as recorded at offset 4
 *        4     4  the stub's PE checksum field as packed (signing rewrites
 *                 it in the file; the loader puts this value back)
 *        8     4  CRC-32 of the decompressor code (the segment without this
 *                 record)
 *       12     4  CRC-32 of the raw segment
 *       16     4  CRC-32 of the compressed segments and the separators
 *                 between them, from the first one's start to the payload end
 *       20     4  payload end: the installer's length as the packer wrote it
 *       24     4  element count: 5 or 11
 *
 * Signing (Authenticode) appends a certificate table and enters it in the
 * stub's PE header. The loader accepts bytes after the payload end only as
 * that table: up to 7 zero bytes of alignment, then exactly the table the
 * header names, running to the end of the file. Element 0 is the stub as
 * packed: the checksum put back, the certificate entry cleared, so the
 * installed uninstaller carries no stale signature.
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
 *       10     1  filter (executables; see below): 0 none; 1 x86
 *                 branch/call/jump conversion over the whole element; 2 the
 *                 same inside the element's code sections only; 3 as 2, and
 *                 there the conditional jumps converted too
 *       11     1  LZMA properties byte: (pb * 5 + lp) * 9 + lc, lc + lp <= 3
 *       12     n  raw LZMA stream (range coder start byte first; no end
 *                 marker is needed, the stated length ends it)
 *
 * All numbers are little-endian. A segment is exactly 12 + n bytes: the
 * loader checks that against the piece it cut from the file before it calls
 * the decompressor, which then never reads past byte 12 + n.
 *
 * The x86 filter (codec/x86_filter.h) turns the relative targets of calls
 * and jumps into absolute ones before compression, counting positions from
 * the element's start; the decompressor turns them back after LZMA decoding,
 * then checks the CRC-32. Filters 2 and 3 convert only the raw data of the
 * sections that the element's own PE headers mark executable, each range on
 * its own; the headers (up to the end of the section table) are never
 * converted, so the decoder reads in its LZMA output the very headers the
 * encoder read. The exact rule is in codec/code_ranges.h; an element whose
 * headers describe no section table inside it has no code section, and
 * filters 2 and 3 then change nothing. In the same ranges, after the calls
 * and jumps, filter 3 replaces the displacement of each conditional near
 * jump (0F 80 .. 0F 8F) whose target lies inside the element by that target,
 * and moves the displacements that would read as such a target out of the
 * way, so that the decoder tells the two apart
 * (codec/x86_branch_conversion.h).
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
    kSegmentFilterX86CodeSections = 2,
    kSegmentFilterX86CodeSectionsJcc = 3, /* Jcc: the conditional jumps */
};

enum {
    kIntegrityRecordSize = 28,
    /* Signing pads the signed bytes to a multiple of 8 before its table. */
    kCertificateAlignment = 8,
};

typedef struct IntegrityRecord {
    uint32_t stubCrc32;
    uint32_t stubChecksum;
    uint32_t decompressorCrc32;
    uint32_t rawCrc32;
    uint32_t compressedCrc32;
    uint32_t payloadEnd;
    uint32_t elementCount;
} IntegrityRecord;

/* The record's kIntegrityRecordSize bytes, in the order drawn above. */
void ReadIntegrityRecord(const uint8_t* bytes, IntegrityRecord* record);
void WriteIntegrityRecord(const IntegrityRecord* record, uint8_t* bytes);

/* The decompressor's result for a damaged segment: any count above
 * kSegmentMaxOutput means damage; this is the one it uses. */
#define SEGMENT_DAMAGED 0xFFFFFFFFu

/* The offset of the decompressor's entry point inside its segment; the
 * entry is a 5-byte relative jump, so a segment holds at least this much
 * more. The link script of the decompressor takes the value from here. */
#define DECOMPRESSOR_ENTRY_OFFSET 8426u
#define DECOMPRESSOR_ENTRY_JUMP_SIZE 5u
/* The shortest decompressor segment: code up to the end of the entry jump,
 * then the integrity record. */
#define DECOMPRESSOR_SEGMENT_MIN_SIZE (DECOMPRESSOR_ENTRY_OFFSET + DECOMPRESSOR_ENTRY_JUMP_SIZE + kIntegrityRecordSize)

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
static_assert(kIntegrityRecordSize == 7 * 4, "seven 32-bit fields");
#else
_Static_assert(kSegmentMaxOutput < (1 << 24), "lengths are stored in 3 bytes");
#endif

#endif
