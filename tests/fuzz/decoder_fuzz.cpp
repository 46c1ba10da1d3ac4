// Arbitrary segments through the decompressor, as the loader would hand them
// over (only when the header fits the piece), and raw streams behind a valid
// header so that the decoder proper is reached. ASan watches every access.
#include <cstring>
#include <memory>

#include "codec/payload_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<uint8_t[]> output(new uint8_t[kSegmentMaxOutput]);
    if (size < 3) return 0;

    if (data[0] & 1) {
        // The loader's path: the piece as it is.
        std::unique_ptr<uint8_t[]> piece(new uint8_t[size - 1]);
        std::memcpy(piece.get(), data + 1, size - 1);
        if (SegmentFitsPiece(piece.get(), static_cast<uint32_t>(size - 1))) {
            uint32_t count = DecodeSegment(piece.get(), output.get());
            if (count != SEGMENT_DAMAGED && count > kSegmentMaxOutput) __builtin_trap();
        }
        return 0;
    }

    // A stream behind a made-up header: filter from byte 0, properties from
    // byte 1, the uncompressed length from bytes 2 and 3.
    if (size < 4) return 0;
    const size_t streamSize = size - 4;
    std::unique_ptr<uint8_t[]> segment(new uint8_t[kSegmentHeaderSize + streamSize]);
    SegmentHeader header = {0, (uint32_t(data[2]) << 10 | uint32_t(data[3]) << 2) % (kSegmentMaxOutput + 1),
                            static_cast<uint32_t>(streamSize), static_cast<uint8_t>((data[0] >> 1) & 1),
                            static_cast<uint8_t>(data[1] % 225)};
    WriteSegmentHeader(&header, segment.get());
    std::memcpy(segment.get() + kSegmentHeaderSize, data + 4, streamSize);
    DecodeSegment(segment.get(), output.get());
    return 0;
}
