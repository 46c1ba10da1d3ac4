#include "codec/segment_encoder.h"

#include <lzma.h>

#include "codec/crc32.h"
#include "codec/payload_format.h"

namespace {
// The strongest preset, as `xz -9e`; the dictionary only needs to cover the
// element (at most 500,000 bytes), which keeps the encoder's memory small.
lzma_options_lzma EncoderOptions(size_t size) {
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 9 | LZMA_PRESET_EXTREME);
    uint32_t dictionary = LZMA_DICT_SIZE_MIN;
    while (dictionary < size) dictionary <<= 1;
    options.dict_size = dictionary;
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    // The header states the length, so the stream needs no end marker.
    options.ext_flags = 0;
    options.ext_size_low = static_cast<uint32_t>(size);
    options.ext_size_high = 0;
    return options;
}

uint8_t PropertiesByte(const lzma_options_lzma& options) {
    return static_cast<uint8_t>((options.pb * 5 + options.lp) * 9 + options.lc);
}
}  // namespace

SegmentEncoding EncodeSegment(const std::vector<uint8_t>& data, bool useX86Filter) {
    SegmentEncoding result;
    if (data.size() > kSegmentMaxOutput) {
        result.error = "is " + std::to_string(data.size()) + " bytes; a compressed element holds at most " +
                       std::to_string(kSegmentMaxOutput);
        return result;
    }

    lzma_options_lzma options = EncoderOptions(data.size());
    lzma_filter filters[3];
    int count = 0;
    if (useX86Filter) filters[count++] = {LZMA_FILTER_X86, nullptr};
    filters[count++] = {LZMA_FILTER_LZMA1EXT, &options};
    filters[count] = {LZMA_VLI_UNKNOWN, nullptr};

    std::vector<uint8_t> stream(data.size() + data.size() / 2 + 4096);
    size_t streamSize = 0;
    lzma_ret status = lzma_raw_buffer_encode(filters, nullptr, data.data(), data.size(), stream.data(), &streamSize,
                                             stream.size());
    if (status != LZMA_OK) {
        result.error = "could not be compressed (liblzma error " + std::to_string(status) + ")";
        return result;
    }

    SegmentHeader header;
    header.crc32 = Crc32(data.data(), static_cast<uint32_t>(data.size()));
    header.uncompressedLength = static_cast<uint32_t>(data.size());
    header.compressedLength = static_cast<uint32_t>(streamSize);
    header.filter = useX86Filter ? kSegmentFilterX86 : kSegmentFilterNone;
    header.lzmaProperties = PropertiesByte(options);

    result.segment.resize(kSegmentHeaderSize + streamSize);
    WriteSegmentHeader(&header, result.segment.data());
    std::copy(stream.begin(), stream.begin() + streamSize, result.segment.begin() + kSegmentHeaderSize);
    result.ok = true;
    return result;
}

bool LooksLikeExecutable(const std::vector<uint8_t>& data) {
    if (data.size() < 0x40 || data[0] != 'M' || data[1] != 'Z') return false;
    uint32_t peOffset = data[0x3C] | data[0x3D] << 8 | data[0x3E] << 16 | uint32_t(data[0x3F]) << 24;
    return peOffset + 4 <= data.size() && data[peOffset] == 'P' && data[peOffset + 1] == 'E' &&
           data[peOffset + 2] == 0 && data[peOffset + 3] == 0;
}
