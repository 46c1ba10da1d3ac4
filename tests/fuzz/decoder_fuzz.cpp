// Arbitrary segments through the decompressor, as the loader would hand them
// over (only when the header fits the piece); raw streams behind a valid
// header so that the decoder proper is reached; and the x86 filter alone on
// arbitrary elements, whose made-up PE headers the filter must follow
// without leaving the element. ASan watches every access.
#include <algorithm>
#include <cstring>
#include <memory>

#include "codec/payload_format.h"
#include "codec/x86_filter.h"

namespace {
// The filter's two sides over an exactly sized copy of the element: the
// decoder's side on bytes no encoder made (as a damaged stream gives it),
// and the encoder's side, whose work the decoder's must undo exactly.
void FilterElement(uint8_t filter, const uint8_t* data, size_t size) {
    const uint32_t length = static_cast<uint32_t>(std::min<size_t>(size, kSegmentMaxOutput));
    std::unique_ptr<uint8_t[]> element(new uint8_t[length ? length : 1]);
    std::memcpy(element.get(), data, length);
    UndoX86Filter(filter, element.get(), length);
    std::memcpy(element.get(), data, length);
    ApplyX86Filter(filter, element.get(), length);
    UndoX86Filter(filter, element.get(), length);
    if (std::memcmp(element.get(), data, length) != 0) __builtin_trap();
}
}  // namespace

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

    // Bits 1 and 2 of byte 0: the filter; bit 3: the filter alone on the
    // rest as an element.
    const uint8_t filter = (data[0] >> 1) & 3;
    if (data[0] & 8) {
        FilterElement(filter, data + 1, size - 1);
        return 0;
    }

    // A stream behind a made-up header: properties from byte 1, the
    // uncompressed length from bytes 2 and 3.
    if (size < 4) return 0;
    const size_t streamSize = size - 4;
    std::unique_ptr<uint8_t[]> segment(new uint8_t[kSegmentHeaderSize + streamSize]);
    SegmentHeader header = {0, (uint32_t(data[2]) << 10 | uint32_t(data[3]) << 2) % (kSegmentMaxOutput + 1),
                            static_cast<uint32_t>(streamSize), filter, static_cast<uint8_t>(data[1] % 225)};
    WriteSegmentHeader(&header, segment.get());
    std::memcpy(segment.get() + kSegmentHeaderSize, data + 4, streamSize);
    DecodeSegment(segment.get(), output.get());
    return 0;
}
