// The encoder's settings and its search for the smallest segment: every
// setting it may choose must decode with our own decoder to the very bytes
// packed, and the search must never lose to the plain strongest preset.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "codec/payload_format.h"
#include "codec/segment_encoder.h"
#include "codec/segment_search.h"
#include "tests/unit/encoding_samples.h"

namespace {
using namespace encoding_samples;

SegmentSettings Header(uint8_t filter, uint8_t lc, uint8_t lp, uint8_t pb) {
    SegmentSettings settings;
    settings.filter = filter;
    settings.literalContextBits = lc;
    settings.literalPositionBits = lp;
    settings.positionBits = pb;
    return settings;
}

// An executable whose code section the filters find.
Bytes MadeUpProgram(size_t size) {
    ExecutableLayout layout;
    layout.size = size;
    layout.sections = {{0x400, uint32_t(size / 2), kCodeSection}, {uint32_t(0x400 + size / 2), 0x1000, kDataSection}};
    return MadeUpExecutable(layout);
}

// Every header the segment format can record, with every filter: whatever
// the search picks, our decoder must take.
TEST(SegmentSettings, EveryRecordableHeaderRoundTripsThroughOurDecoder) {
    const Bytes data = MadeUpProgram(60000);
    for (uint8_t filter : {kSegmentFilterNone, kSegmentFilterX86, kSegmentFilterX86CodeSections,
                           kSegmentFilterX86CodeSectionsJcc})
        for (uint8_t lc = 0; lc <= 3; ++lc)
            for (uint8_t lp = 0; lc + lp <= 3; ++lp)
                for (uint8_t pb = 0; pb <= 4; ++pb) {
                    SegmentSettings settings = Header(filter, lc, lp, pb);
                    settings.niceLength = 32;  // quicker; the header is what is tested
                    SegmentEncoding encoded = EncodeSegmentWith(data, settings);
                    ASSERT_TRUE(encoded.ok) << DescribeSettings(settings) << ": " << encoded.error;
                    EXPECT_TRUE(DecodesTo(encoded.segment, data)) << DescribeSettings(settings);
                    EXPECT_EQ(encoded.segment[10], filter);
                    EXPECT_EQ(encoded.segment[11], (pb * 5 + lp) * 9 + lc) << DescribeSettings(settings);
                }
}

// The match search changes only the stream, never what the decoder needs.
TEST(SegmentSettings, EveryMatchSearchRoundTripsThroughOurDecoder) {
    const Bytes data = Prose(80000, 3);
    struct Search {
        MatchFinder finder;
        uint16_t nice;
        uint32_t depth;
        bool fast;
    } searches[] = {
        {MatchFinder::Bt4, 273, 512, false}, {MatchFinder::Bt3, 3, 0, false}, {MatchFinder::Bt2, 2, 0, false},
        {MatchFinder::Hc4, 64, 24, false},   {MatchFinder::Hc3, 48, 0, true}, {MatchFinder::Bt4, 16, 4, true},
    };
    for (const Search& search : searches) {
        SegmentSettings settings = Header(kSegmentFilterNone, 3, 0, 0);
        settings.matchFinder = search.finder;
        settings.niceLength = search.nice;
        settings.depth = search.depth;
        settings.fastMode = search.fast;
        SegmentEncoding encoded = EncodeSegmentWith(data, settings);
        ASSERT_TRUE(encoded.ok) << DescribeSettings(settings) << ": " << encoded.error;
        EXPECT_TRUE(DecodesTo(encoded.segment, data)) << DescribeSettings(settings);
    }
}

TEST(SegmentSettings, WhatTheFormatOrLiblzmaCannotTakeIsRefused) {
    struct Case {
        const char* name;
        SegmentSettings settings;
        bool encodable;
    };
    SegmentSettings tooManyLiteralBits = Header(kSegmentFilterNone, 3, 1, 0);
    SegmentSettings tooManyPositionBits = Header(kSegmentFilterNone, 0, 0, 5);
    SegmentSettings niceBelowTheHash = Header(kSegmentFilterNone, 3, 0, 0);
    niceBelowTheHash.niceLength = 3;  // bt4 hashes four bytes
    SegmentSettings niceAboveTheLongestMatch = Header(kSegmentFilterNone, 3, 0, 0);
    niceAboveTheLongestMatch.niceLength = 274;
    SegmentSettings unknownFilter = Header(kSegmentFilterX86CodeSectionsJcc + 1, 3, 0, 0);
    SegmentSettings shortestForBt2 = Header(kSegmentFilterNone, 0, 3, 4);
    shortestForBt2.matchFinder = MatchFinder::Bt2;
    shortestForBt2.niceLength = 2;
    const Case cases[] = {
        {"lc + lp = 4", tooManyLiteralBits, false},       {"pb = 5", tooManyPositionBits, false},
        {"nice 3 with bt4", niceBelowTheHash, false},     {"nice 274", niceAboveTheLongestMatch, false},
        {"a filter the format lacks", unknownFilter, false},
        {"bt2 at its limits", shortestForBt2, true},      {"the strongest preset", StrongestPresetSettings(true), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingsAreEncodable(c.settings), c.encodable) << c.name;
        SegmentEncoding encoded = EncodeSegmentWith(Prose(1000, 1), c.settings);
        EXPECT_EQ(encoded.ok, c.encodable) << c.name << ": " << encoded.error;
        if (!c.encodable) EXPECT_NE(encoded.error.find("cannot be encoded with"), std::string::npos) << c.name;
    }
}

TEST(SegmentSettings, TheOldEntryPointIsTheStrongestPreset) {
    const Bytes data = OwnExecutable(50000);
    for (bool x86 : {false, true}) {
        SegmentEncoding old = EncodeSegment(data, x86);
        SegmentEncoding preset = EncodeSegmentWith(data, StrongestPresetSettings(x86));
        EXPECT_TRUE(old.segment == preset.segment);
        EXPECT_TRUE(old.settings == StrongestPresetSettings(x86));
        EXPECT_EQ(DescribeSettings(old.settings),
                  std::string(x86 ? "x86 " : "") + "lc3 lp0 pb2 bt4 nice 273 depth 512");
    }
}

struct SearchCase {
    const char* name;
    Bytes data;
    bool executableHint;
};

std::vector<SearchCase> SearchCases() {
    return {
        {"empty", {}, false},
        {"one byte", {0x42}, false},
        {"prose", Prose(120000, 7), false},
        {"incompressible", Random(40000, 9), false},
        {"a real executable", OwnExecutable(150000), true},
        {"a Windows executable", MadeUpProgram(100000), true},
        {"an executable's bytes, not hinted", OwnExecutable(80000), false},
        {"prose, wrongly hinted as an executable", Prose(60000, 8), true},
    };
}

TEST(SegmentSearch, DecodesToTheDataAndNeverLosesToThePreset) {
    for (const SearchCase& c : SearchCases()) {
        SegmentEncoding searched = EncodeSegmentSmallest(c.data, c.executableHint);
        ASSERT_TRUE(searched.ok) << c.name << ": " << searched.error;
        EXPECT_TRUE(DecodesTo(searched.segment, c.data)) << c.name << " with " << DescribeSettings(searched.settings);
        EXPECT_TRUE(SettingsAreEncodable(searched.settings)) << c.name;
        EXPECT_LE(searched.segment.size(), EncodeSegment(c.data, c.executableHint).segment.size()) << c.name;
        // What the summary reports is what produced the bytes.
        EXPECT_TRUE(EncodeSegmentWith(c.data, searched.settings).segment == searched.segment) << c.name;
    }
}

TEST(SegmentSearch, FindsBetterHeadersThanThePresetWhereTheyExist) {
    // Prose gains from pb 0 (its bytes do not depend on their position); the
    // search must find that much at least.
    const Bytes prose = Prose(200000, 11);
    SegmentEncoding searched = EncodeSegmentSmallest(prose, false);
    EXPECT_LT(searched.segment.size(), EncodeSegment(prose, false).segment.size());
    EXPECT_EQ(searched.settings.positionBits, 0) << DescribeSettings(searched.settings);
}

// Conditional jumps to one shared target, between bytes of no interest:
// only the filter that converts them makes the jumps alike, and the search
// must get there from its start (the code-sections filter without them).
TEST(SegmentSearch, TriesEveryFilterOnAnExecutable) {
    Bytes program = MadeUpProgram(120000);
    std::mt19937 generator(5);
    for (uint32_t at = 0x400; at + 16 < 0x400 + 60000; at += 16) {
        const uint32_t displacement = 0x8000 - (at + 6);  // every jump to 0x8000
        const uint8_t jump[] = {0x0F, 0x84, uint8_t(displacement), uint8_t(displacement >> 8),
                                uint8_t(displacement >> 16), uint8_t(displacement >> 24)};
        std::copy(jump, jump + 6, program.begin() + at);
        for (int k = 6; k < 16; ++k) program[at + k] = static_cast<uint8_t>(0x10 + generator() % 0x40);
    }
    SegmentEncoding searched = EncodeSegmentSmallest(program, true);
    EXPECT_EQ(searched.settings.filter, kSegmentFilterX86CodeSectionsJcc) << DescribeSettings(searched.settings);
    EXPECT_TRUE(DecodesTo(searched.segment, program));
}

TEST(SegmentSearch, RefusesAnElementOverTheOutputArea) {
    SegmentEncoding encoded = EncodeSegmentSmallest(Bytes(kSegmentMaxOutput + 1, 'a'), false);
    EXPECT_FALSE(encoded.ok);
    EXPECT_NE(encoded.error.find("is 500001 bytes"), std::string::npos) << encoded.error;
}

TEST(LooksLikeExecutable, ReadsOnlyInsideTheData) {
    Bytes image(0x80, 0);
    image[0] = 'M';
    image[1] = 'Z';
    struct Case {
        const char* name;
        uint32_t peOffset;
        bool executable;
    } cases[] = {
        {"PE header inside", 0x40, true},
        {"PE header past the end", 0x7E, false},
        {"an offset that wraps around when 4 is added", 0xFFFFFFFE, false},
    };
    for (const Case& c : cases) {
        Bytes bytes = image;
        for (int k = 0; k < 4; ++k) bytes[0x3C + k] = static_cast<uint8_t>(c.peOffset >> (8 * k));
        const char signature[4] = {'P', 'E', 0, 0};
        if (uint64_t{c.peOffset} + 4 <= bytes.size()) std::copy(signature, signature + 4, bytes.begin() + c.peOffset);
        EXPECT_EQ(LooksLikeExecutable(bytes), c.executable) << c.name;
    }
}
}  // namespace
