#include "codec/segment_encoder.h"

#include <lzma.h>

#include "codec/crc32.h"
#include "codec/payload_format.h"
#include "codec/x86_filter.h"

namespace {
const uint16_t kLongestMatch = 273;  // LZMA's longest match length, and so its longest nice length

lzma_match_finder LiblzmaMatchFinder(MatchFinder finder) {
    switch (finder) {
    case MatchFinder::Bt3: return LZMA_MF_BT3;
    case MatchFinder::Bt2: return LZMA_MF_BT2;
    case MatchFinder::Hc4: return LZMA_MF_HC4;
    case MatchFinder::Hc3: return LZMA_MF_HC3;
    default: return LZMA_MF_BT4;
    }
}

// The bytes a match finder hashes: liblzma refuses a shorter nice length.
uint16_t ShortestNiceLength(MatchFinder finder) {
    switch (finder) {
    case MatchFinder::Bt2: return 2;
    case MatchFinder::Bt3:
    case MatchFinder::Hc3: return 3;
    default: return 4;
    }
}

const char* MatchFinderName(MatchFinder finder) {
    switch (finder) {
    case MatchFinder::Bt3: return "bt3";
    case MatchFinder::Bt2: return "bt2";
    case MatchFinder::Hc4: return "hc4";
    case MatchFinder::Hc3: return "hc3";
    default: return "bt4";
    }
}

// The dictionary only needs to cover the element (at most 500,000 bytes),
// which keeps the encoder's memory small; a larger one changes nothing.
lzma_options_lzma EncoderOptions(size_t size, const SegmentSettings& settings) {
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 9 | LZMA_PRESET_EXTREME);
    uint32_t dictionary = LZMA_DICT_SIZE_MIN;
    while (dictionary < size) dictionary <<= 1;
    options.dict_size = dictionary;
    options.lc = settings.literalContextBits;
    options.lp = settings.literalPositionBits;
    options.pb = settings.positionBits;
    options.mf = LiblzmaMatchFinder(settings.matchFinder);
    options.nice_len = settings.niceLength;
    options.depth = settings.depth;
    options.mode = settings.fastMode ? LZMA_MODE_FAST : LZMA_MODE_NORMAL;
    // The header states the length, so the stream needs no end marker.
    options.ext_flags = 0;
    options.ext_size_low = static_cast<uint32_t>(size);
    options.ext_size_high = 0;
    return options;
}

std::string FilterName(uint8_t filter) {
    switch (filter) {
    case kSegmentFilterNone: return "";
    case kSegmentFilterX86: return "x86 ";
    case kSegmentFilterX86CodeSections: return "x86-code ";
    case kSegmentFilterX86CodeSectionsJcc: return "x86-code-jcc ";
    default: return "filter " + std::to_string(filter) + " ";
    }
}

uint8_t PropertiesByte(const SegmentSettings& settings) {
    return static_cast<uint8_t>((settings.positionBits * 5 + settings.literalPositionBits) * 9 +
                                settings.literalContextBits);
}
}  // namespace

bool SegmentSettings::operator==(const SegmentSettings& other) const {
    return filter == other.filter && literalContextBits == other.literalContextBits &&
           literalPositionBits == other.literalPositionBits && positionBits == other.positionBits &&
           matchFinder == other.matchFinder && niceLength == other.niceLength && depth == other.depth &&
           fastMode == other.fastMode;
}

SegmentSettings StrongestPresetSettings(bool x86Filter) {
    SegmentSettings settings;
    settings.filter = x86Filter ? kSegmentFilterX86 : kSegmentFilterNone;
    return settings;
}

std::string DescribeSettings(const SegmentSettings& settings) {
    std::string text = FilterName(settings.filter);
    text += "lc" + std::to_string(settings.literalContextBits) + " lp" + std::to_string(settings.literalPositionBits) +
            " pb" + std::to_string(settings.positionBits) + " " + MatchFinderName(settings.matchFinder) + " nice " +
            std::to_string(settings.niceLength) + " depth " + std::to_string(settings.depth);
    if (settings.fastMode) text += " fast";
    return text;
}

bool SettingsAreEncodable(const SegmentSettings& settings) {
    return settings.filter <= kSegmentFilterX86CodeSectionsJcc &&
           settings.literalContextBits + settings.literalPositionBits <= kSegmentMaxLiteralBits &&
           settings.positionBits <= kLzmaMaxPositionBits &&
           settings.niceLength >= ShortestNiceLength(settings.matchFinder) && settings.niceLength <= kLongestMatch;
}

SegmentEncoding EncodeSegment(const std::vector<uint8_t>& data, bool useX86Filter) {
    return EncodeSegmentWith(data, StrongestPresetSettings(useX86Filter));
}

SegmentEncoding EncodeSegmentWith(const std::vector<uint8_t>& data, const SegmentSettings& settings) {
    SegmentEncoding result;
    result.settings = settings;
    if (data.size() > kSegmentMaxOutput) {
        result.error = "is " + std::to_string(data.size()) + " bytes; a compressed element holds at most " +
                       std::to_string(kSegmentMaxOutput);
        return result;
    }
    if (!SettingsAreEncodable(settings)) {
        result.error = "cannot be encoded with " + DescribeSettings(settings);
        return result;
    }

    // The filter is ours, the very conversion the decompressor undoes; LZMA
    // then sees the converted bytes.
    std::vector<uint8_t> filtered = data;
    ApplyX86Filter(settings.filter, filtered.data(), static_cast<uint32_t>(filtered.size()));
    lzma_options_lzma options = EncoderOptions(data.size(), settings);
    lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};

    std::vector<uint8_t> stream(data.size() + data.size() / 2 + 4096);
    size_t streamSize = 0;
    lzma_ret status = lzma_raw_buffer_encode(filters, nullptr, filtered.data(), filtered.size(), stream.data(),
                                             &streamSize, stream.size());
    if (status != LZMA_OK) {
        result.error = "could not be compressed (liblzma error " + std::to_string(status) + ")";
        return result;
    }

    SegmentHeader header;
    header.crc32 = Crc32(data.data(), static_cast<uint32_t>(data.size()));
    header.uncompressedLength = static_cast<uint32_t>(data.size());
    header.compressedLength = static_cast<uint32_t>(streamSize);
    header.filter = settings.filter;
    header.lzmaProperties = PropertiesByte(settings);

    result.segment.resize(kSegmentHeaderSize + streamSize);
    WriteSegmentHeader(&header, result.segment.data());
    std::copy(stream.begin(), stream.begin() + streamSize, result.segment.begin() + kSegmentHeaderSize);
    result.ok = true;
    return result;
}

bool LooksLikeExecutable(const std::vector<uint8_t>& data) {
    if (data.size() < 0x40 || data[0] != 'M' || data[1] != 'Z') return false;
    uint32_t peOffset = data[0x3C] | data[0x3D] << 8 | data[0x3E] << 16 | uint32_t(data[0x3F]) << 24;
    // Widened before adding: a header offset near 4 GB must not wrap around.
    return size_t{peOffset} + 4 <= data.size() && data[peOffset] == 'P' && data[peOffset + 1] == 'E' &&
           data[peOffset + 2] == 0 && data[peOffset + 3] == 0;
}
