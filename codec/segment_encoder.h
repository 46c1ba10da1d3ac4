// The packer's side of the segment format: compressing one element with
// liblzma into a segment that the decompressor takes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class MatchFinder : uint8_t { Bt4, Bt3, Bt2, Hc4, Hc3 };

// LZMA's own limit on the position bits (pb) of its properties.
const uint8_t kLzmaMaxPositionBits = 4;

// Everything that decides the bytes of a segment. The filter and the three
// literal/position numbers are written into the segment header (the decoder
// takes any lc, lp, pb with lc + lp <= 3); the rest only tells liblzma how
// hard to look for matches, so the decoder never sees it.
struct SegmentSettings {
    uint8_t filter = 0;               // kSegmentFilter... of codec/payload_format.h
    uint8_t literalContextBits = 3;   // lc
    uint8_t literalPositionBits = 0;  // lp
    uint8_t positionBits = 2;         // pb
    MatchFinder matchFinder = MatchFinder::Bt4;
    uint16_t niceLength = 273;        // a match this long ends the search at a position
    uint32_t depth = 512;             // match finder search depth; 0 lets liblzma choose
    bool fastMode = false;            // liblzma's fast parser instead of its optimal one

    bool operator==(const SegmentSettings& other) const;
    bool operator!=(const SegmentSettings& other) const { return !(*this == other); }
};

// The settings of `xz --lzma1=preset=9e` (with --x86 over the whole
// element when x86Filter): lc 3, lp 0, pb 2, bt4, nice length 273, depth
// 512, the optimal parser.
SegmentSettings StrongestPresetSettings(bool x86Filter);

// "x86 lc2 lp0 pb0 bt4 nice 64 depth 0" (and "fast" when it is); the filter
// reads "x86" over the whole element, "x86-code" inside its code sections,
// "x86-code-jcc" there with the conditional jumps too, nothing without one.
std::string DescribeSettings(const SegmentSettings& settings);

// True when the segment header can record these settings and liblzma takes
// the rest (a filter the format has, lc + lp <= 3, pb <= 4, a nice length the
// match finder accepts).
bool SettingsAreEncodable(const SegmentSettings& settings);

struct SegmentEncoding {
    bool ok = false;
    std::string error;  // why it failed, when it did
    std::vector<uint8_t> segment;  // header followed by the LZMA stream
    SegmentSettings settings;      // what produced it
};

// useX86Filter: apply the branch/call/jump filter over the whole element
// first (for executables), as xz --x86 does. Always the strongest preset's
// settings; see segment_search.h for the smallest encoding.
SegmentEncoding EncodeSegment(const std::vector<uint8_t>& data, bool useX86Filter);

// One encoding with exactly these settings.
SegmentEncoding EncodeSegmentWith(const std::vector<uint8_t>& data, const SegmentSettings& settings);

// True for a Windows executable image (an MZ header leading to a PE header).
bool LooksLikeExecutable(const std::vector<uint8_t>& data);
