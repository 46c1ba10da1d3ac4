/*
 * Where the code-sections x86 filter (kSegmentFilterX86CodeSections) works:
 * the raw data of an executable's code sections, found from its own PE
 * headers. Shared, like the conversion, by the decompressor and the packer
 * (codec/x86_filter.c, codec/x86_filter_encode.c) so that both find the
 * same ranges; inlined into each, where it runs once per element.
 *
 * The rule, which codec/payload_format.h refers to:
 * - the element must start with "MZ", be at least 64 bytes long, and hold
 *   "PE\0\0" at the offset stored at 0x3C, followed by the file header
 *   (section count at +6, optional header size at +20) and, after the
 *   optional header, a section table (40 bytes an entry) that ends inside
 *   the element; otherwise there is no range;
 * - in table order, every section whose characteristics (entry +36) have the
 *   executable bit (0x20000000) gives its raw data (offset at +20, size at
 *   +16), cut at the element's end, and begun no earlier than the end of the
 *   section table and of the range before it; an empty result gives none.
 * So the ranges ascend, never overlap, and never cover the headers that
 * describe them: the decoder, reading the headers from its LZMA output
 * before it undoes the conversion, finds the very ranges the encoder found.
 *
 * Only bytes inside the element are read, whatever the headers say: every
 * comparison is made on what is left of the element, so that no sum of
 * values read from it can wrap around.
 */
#ifndef CODEC_CODE_RANGES_H
#define CODEC_CODE_RANGES_H

#include <stdint.h>

#define CODE_RANGES_STEP static inline __attribute__((always_inline))

/* Where the PE headers keep what the walk needs. */
enum {
    kPeHeaderOffsetField = 0x3C,
    kShortestExecutable = 0x40, /* the DOS header, up to that field */
    kSectionCountField = 4 + 2, /* from the PE signature: in the file header */
    kOptionalHeaderSizeField = 4 + 16,
    kSectionTableOffset = 4 + 20, /* plus the optional header's size */
    kSectionEntrySize = 40,
    kRawSizeField = 16,
    kRawOffsetField = 20,
    kCharacteristicsField = 36,
};
#define PE_SIGNATURE 0x00004550u /* "PE\0\0", read little-endian */
#define SECTION_EXECUTABLE 0x20000000u

typedef struct CodeRanges {
    const uint8_t* image;
    uint32_t size;
    uint32_t entry;       /* offset of the next section table entry */
    uint32_t entriesLeft; /* 0 once the walk is over */
    uint32_t start, end;  /* the range found last: image[start, end) */
} CodeRanges;

CODE_RANGES_STEP uint32_t ReadLittleEndian16(const uint8_t* bytes) {
    return (uint32_t)bytes[0] | (uint32_t)bytes[1] << 8;
}
CODE_RANGES_STEP uint32_t ReadLittleEndian32(const uint8_t* bytes) {
    return ReadLittleEndian16(bytes) | ReadLittleEndian16(bytes + 2) << 16;
}

CODE_RANGES_STEP void BeginCodeRanges(CodeRanges* walk, const uint8_t* image, uint32_t size) {
    walk->image = image;
    walk->size = size;
    walk->entriesLeft = 0;
    walk->end = 0;
    if (size < kShortestExecutable || image[0] != 'M' || image[1] != 'Z') return;
    uint32_t peHeader = ReadLittleEndian32(image + kPeHeaderOffsetField);
    if (peHeader > size - kSectionTableOffset) return;
    const uint8_t* pe = image + peHeader;
    uint32_t left = size - peHeader; /* at least kSectionTableOffset */
    if (ReadLittleEndian32(pe) != PE_SIGNATURE) return;
    uint32_t table = kSectionTableOffset + ReadLittleEndian16(pe + kOptionalHeaderSizeField);
    uint32_t count = ReadLittleEndian16(pe + kSectionCountField);
    if (table > left || count * kSectionEntrySize > left - table) return;
    walk->entry = peHeader + table;
    walk->entriesLeft = count;
    walk->end = walk->entry + count * kSectionEntrySize; /* the headers are never converted */
}

/* 1 with the next range in walk->start and walk->end; 0 when none is left. */
CODE_RANGES_STEP int NextCodeRange(CodeRanges* walk) {
    while (walk->entriesLeft) {
        const uint8_t* entry = walk->image + walk->entry;
        walk->entry += kSectionEntrySize;
        --walk->entriesLeft;
        if (!(ReadLittleEndian32(entry + kCharacteristicsField) & SECTION_EXECUTABLE)) continue;
        uint32_t rawOffset = ReadLittleEndian32(entry + kRawOffsetField);
        uint32_t rawSize = ReadLittleEndian32(entry + kRawSizeField);
        if (rawOffset >= walk->size) continue;
        uint32_t end = rawSize < walk->size - rawOffset ? rawOffset + rawSize : walk->size;
        uint32_t start = rawOffset > walk->end ? rawOffset : walk->end;
        if (start >= end) continue;
        walk->start = start;
        walk->end = end;
        return 1;
    }
    return 0;
}

#endif
