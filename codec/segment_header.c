#include "codec/payload_format.h"

/* A call, never inlined: the three fields would each get a copy of the loop. */
__attribute__((noinline)) static uint32_t ReadLittleEndian(const uint8_t* bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

static void WriteLittleEndian(uint8_t* bytes, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes[i] = (uint8_t)(value >> (8 * i));
}

int ReadSegmentHeader(const uint8_t* bytes, SegmentHeader* header) {
    header->crc32 = ReadLittleEndian(bytes, 4);
    header->uncompressedLength = ReadLittleEndian(bytes + 4, 3);
    header->compressedLength = ReadLittleEndian(bytes + 7, 3);
    header->filter = bytes[10];
    header->lzmaProperties = bytes[11];

    unsigned properties = header->lzmaProperties;
    unsigned literalContextBits = properties % 9;
    unsigned literalPositionBits = (properties / 9) % 5;
    if (properties >= 9 * 5 * 5) return 0;
    if (literalContextBits + literalPositionBits > kSegmentMaxLiteralBits) return 0;
    if (header->uncompressedLength > kSegmentMaxOutput) return 0;
    if (header->filter > kSegmentFilterX86CodeSectionsJcc) return 0;
    return 1;
}

void WriteSegmentHeader(const SegmentHeader* header, uint8_t* bytes) {
    WriteLittleEndian(bytes, header->crc32, 4);
    WriteLittleEndian(bytes + 4, header->uncompressedLength, 3);
    WriteLittleEndian(bytes + 7, header->compressedLength, 3);
    bytes[10] = header->filter;
    bytes[11] = header->lzmaProperties;
}

int SegmentFitsPiece(const uint8_t* segment, uint32_t segmentSize) {
    SegmentHeader header;
    if (segmentSize < kSegmentHeaderSize) return 0;
    if (!ReadSegmentHeader(segment, &header)) return 0;
    return header.compressedLength == segmentSize - kSegmentHeaderSize;
}
