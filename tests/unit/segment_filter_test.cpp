// The x86 filter of compressed segments: where it converts (the code ranges
// read from an executable's own headers, whatever those headers say), what
// it converts to, and that the decompressor undoes every filter exactly or
// reports damage, never touching a byte outside its buffers (this test runs
// under AddressSanitizer, and the filter's own buffers are exactly sized).
#include <gtest/gtest.h>
#include <lzma.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "codec/code_ranges.h"
#include "codec/crc32.h"
#include "codec/payload_format.h"
#include "codec/segment_encoder.h"
#include "codec/x86_filter.h"
#include "tests/unit/encoding_samples.h"

namespace {
using namespace encoding_samples;

const uint8_t kEveryFilter[] = {kSegmentFilterNone, kSegmentFilterX86, kSegmentFilterX86CodeSections,
                                kSegmentFilterX86CodeSectionsJcc};

struct Range {
    uint32_t start, end;
    bool operator==(const Range& other) const { return start == other.start && end == other.end; }
};

std::string Describe(const std::vector<Range>& ranges) {
    std::string text;
    for (const Range& range : ranges)
        text += "[" + std::to_string(range.start) + ", " + std::to_string(range.end) + ") ";
    return text.empty() ? "none" : text;
}

// A heap copy of exactly the data's size, so that AddressSanitizer stops a
// read or write past it.
std::unique_ptr<uint8_t[]> ExactCopy(const Bytes& data) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[std::max<size_t>(data.size(), 1)]);
    std::copy(data.begin(), data.end(), copy.get());
    return copy;
}

std::vector<Range> CodeRangesOf(const Bytes& image) {
    std::unique_ptr<uint8_t[]> copy = ExactCopy(image);
    CodeRanges walk;
    BeginCodeRanges(&walk, copy.get(), static_cast<uint32_t>(image.size()));
    std::vector<Range> ranges;
    while (NextCodeRange(&walk)) ranges.push_back({walk.start, walk.end});
    return ranges;
}

// Either side of the filter over an exactly sized copy.
Bytes ApplyExactly(uint8_t filter, const Bytes& data) {
    std::unique_ptr<uint8_t[]> buffer = ExactCopy(data);
    ApplyX86Filter(filter, buffer.get(), static_cast<uint32_t>(data.size()));
    return Bytes(buffer.get(), buffer.get() + data.size());
}

Bytes UndoExactly(uint8_t filter, const Bytes& data) {
    std::unique_ptr<uint8_t[]> buffer = ExactCopy(data);
    UndoX86Filter(filter, buffer.get(), static_cast<uint32_t>(data.size()));
    return Bytes(buffer.get(), buffer.get() + data.size());
}

// An image whose section table starts at 0x80 + 24 + 0xE0 = 0x178.
const uint32_t kTableStart = 0x178;

ExecutableLayout Layout(std::vector<SectionEntry> sections, size_t size = 0x3000) {
    ExecutableLayout layout;
    layout.size = size;
    layout.sections = std::move(sections);
    return layout;
}

struct RangeCase {
    const char* name;
    ExecutableLayout layout;
    std::vector<Range> expected;
};

std::vector<RangeCase> RangeCases() {
    const uint32_t end2 = kTableStart + 2 * 40;  // the end of a two-entry table
    ExecutableLayout peFar = Layout({{0x400, 0x400, kCodeSection}});
    peFar.peOffset = 0xFFFFFFF0;
    ExecutableLayout peNearEnd = Layout({{0x400, 0x400, kCodeSection}});
    peNearEnd.peOffset = 0x3000 - 23;  // the file header would end one byte past the image
    ExecutableLayout tooMany = Layout({{0x400, 0x400, kCodeSection}});
    tooMany.sectionCount = (0x3000 - kTableStart) / 40 + 1;  // a table one entry longer than the image
    ExecutableLayout hugeOptional = Layout({{0x400, 0x400, kCodeSection}});
    hugeOptional.optionalHeaderSize = 0xFFFF;
    ExecutableLayout shortImage = Layout({{0x20, 0x10, kCodeSection}}, 0x3F);
    return {
        {"code and data", Layout({{0x400, 0x800, kCodeSection}, {0xC00, 0x400, kDataSection}}), {{0x400, 0xC00}}},
        {"two code sections",
         Layout({{0x400, 0x400, kCodeSection}, {0x1000, 0x200, kCodeSection}}),
         {{0x400, 0x800}, {0x1000, 0x1200}}},
        {"the executable flag counts, the code flag alone does not",
         Layout({{0x400, 0x400, 0x20000000}, {0x800, 0x400, 0x00000020}}),
         {{0x400, 0x800}}},
        {"no section", Layout({}), {}},
        {"raw data at the end",
         Layout({{0x3000, 0x100, kCodeSection}, {0x400, 0x100, kCodeSection}}),
         {{0x400, 0x500}}},
        {"raw data past the end", Layout({{0x3100, 0x100, kCodeSection}}), {}},
        {"raw data running past the end is cut", Layout({{0x2F00, 0x1000, kCodeSection}}), {{0x2F00, 0x3000}}},
        {"huge size", Layout({{0x400, 0xFFFFFFFF, kCodeSection}}), {{0x400, 0x3000}}},
        {"huge offset", Layout({{0xFFFFFF00, 0x200, kCodeSection}}), {}},
        {"an empty section", Layout({{0x400, 0, kCodeSection}}), {}},
        {"raw data over the headers starts after the table",
         Layout({{0, 0x400, kCodeSection}, {0x800, 0x10, kDataSection}}),
         {{end2, 0x400}}},
        {"raw data inside the headers only", Layout({{0x10, 0x100, kCodeSection}, {0x800, 0x10, kDataSection}}), {}},
        {"overlapping sections: the later starts where the earlier ends",
         Layout({{0x400, 0x800, kCodeSection}, {0x600, 0x800, kCodeSection}}),
         {{0x400, 0xC00}, {0xC00, 0xE00}}},
        {"a section inside an earlier one is passed over",
         Layout({{0x400, 0x800, kCodeSection}, {0x500, 0x100, kCodeSection}}),
         {{0x400, 0xC00}}},
        {"a section before an earlier one is passed over",
         Layout({{0x1000, 0x400, kCodeSection}, {0x400, 0x400, kCodeSection}}),
         {{0x1000, 0x1400}}},
        {"the same section twice",
         Layout({{0x400, 0x400, kCodeSection}, {0x400, 0x400, kCodeSection}}),
         {{0x400, 0x800}}},
        {"PE header offset near 4 GB", peFar, {}},
        {"PE header running past the end", peNearEnd, {}},
        {"section table running past the end", tooMany, {}},
        {"optional header running past the end", hugeOptional, {}},
        {"image shorter than a DOS header", shortImage, {}},
    };
}

TEST(CodeRanges, FollowTheSectionTableAndStayInside) {
    for (const RangeCase& c : RangeCases()) {
        std::vector<Range> found = CodeRangesOf(MadeUpExecutable(c.layout));
        EXPECT_TRUE(found == c.expected) << c.name << ": found " << Describe(found) << ", expected "
                                         << Describe(c.expected);
    }
}

// Headers that end exactly at the image's end are read (a table there is
// walked, and gives no range: all raw data lies before its end), one byte
// more is refused, and neither reads past the image.
TEST(CodeRanges, HeadersMayEndExactlyAtTheImagesEnd) {
    struct Case {
        const char* name;
        ExecutableLayout layout;
        uint32_t entriesWalked;
    };
    ExecutableLayout signatureOnly = Layout({}, 0x200);
    signatureOnly.peOffset = 0x200 - 24;
    signatureOnly.optionalHeaderSize = 0;
    ExecutableLayout oneByteShort = signatureOnly;
    oneByteShort.peOffset += 1;
    const Case cases[] = {
        {"two entries ending at the end",
         Layout({{0x100, 0x100, kCodeSection}, {0, 0x200, kCodeSection}}, kTableStart + 80), 2},
        {"two entries, one byte short",
         Layout({{0x100, 0x100, kCodeSection}, {0, 0x200, kCodeSection}}, kTableStart + 79), 0},
        {"file header ending at the end", signatureOnly, 0},
        {"file header one byte short", oneByteShort, 0},
    };
    for (const Case& c : cases) {
        const Bytes image = MadeUpExecutable(c.layout);
        std::unique_ptr<uint8_t[]> copy = ExactCopy(image);
        CodeRanges walk;
        BeginCodeRanges(&walk, copy.get(), static_cast<uint32_t>(image.size()));
        EXPECT_EQ(walk.entriesLeft, c.entriesWalked) << c.name;
        EXPECT_FALSE(NextCodeRange(&walk)) << c.name;
    }
}

TEST(CodeRanges, NoneWithoutBothSignatures) {
    const Bytes image = MadeUpExecutable(Layout({{0x400, 0x400, kCodeSection}}));
    ASSERT_EQ(CodeRangesOf(image).size(), 1u);
    struct Case {
        const char* name;
        size_t at;
    } cases[] = {{"no MZ", 1}, {"no PE", 0x81}, {"PE but not PE\\0\\0", 0x83}};
    for (const Case& c : cases) {
        Bytes damaged = image;
        damaged[c.at] ^= 0x20;
        EXPECT_TRUE(CodeRangesOf(damaged).empty()) << c.name;
    }
}

// The ranges of a real executable are exactly its executable sections' raw
// data, as a plain reading of its section table gives them.
std::vector<Range> ExecutableSectionsOf(const Bytes& image) {
    auto read = [&](size_t at, int size) {
        uint32_t value = 0;
        for (int k = size - 1; k >= 0; --k) value = value << 8 | image.at(at + k);
        return value;
    };
    const size_t pe = read(0x3C, 4), table = pe + 24 + read(pe + 20, 2);
    std::vector<Range> sections;
    for (size_t k = 0; k < read(pe + 6, 2); ++k)
        if (read(table + 40 * k + 36, 4) & 0x20000000)
            sections.push_back(
                {read(table + 40 * k + 20, 4), read(table + 40 * k + 20, 4) + read(table + 40 * k + 16, 4)});
    return sections;
}

std::vector<std::string> RealExecutables() {
    std::vector<std::string> paths;
#ifdef STUB_PATH
    paths.push_back(STUB_PATH);
#endif
    // Wine's own 32-bit programs, a dependency of the Wine tests.
    for (const char* name : {"notepad.exe", "cabinet.dll", "winemine.exe"}) {
        const std::string path = std::string("/usr/lib/i386-linux-gnu/wine/i386-windows/") + name;
        if (std::ifstream(path).good()) paths.push_back(path);
    }
    return paths;
}

Bytes ReadExecutable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() > kSegmentMaxOutput) bytes.resize(kSegmentMaxOutput);
    return bytes;
}

TEST(CodeRanges, RealExecutablesGiveTheirExecutableSections) {
    const std::vector<std::string> paths = RealExecutables();
    if (paths.empty()) GTEST_SKIP() << "no 32-bit Windows executable here (no Windows build, no Wine)";
    for (const std::string& path : paths) {
        const Bytes image = ReadExecutable(path);
        std::vector<Range> found = CodeRangesOf(image);
        EXPECT_FALSE(found.empty()) << path;
        EXPECT_TRUE(found == ExecutableSectionsOf(image)) << path << ": " << Describe(found);
    }
}

// liblzma's own x86 filter, as a second opinion: its conversion of data is
// what its LZMA decoder alone reads back from a stream it made with the
// filter.
Bytes LiblzmaX86Conversion(const Bytes& data) {
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 0);
    options.ext_flags = 0;
    options.ext_size_low = static_cast<uint32_t>(data.size());
    options.ext_size_high = 0;
    lzma_filter withFilter[] = {
        {LZMA_FILTER_X86, nullptr}, {LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    Bytes stream(data.size() * 2 + 1024);
    size_t streamSize = 0, in = 0, out = 0;
    if (lzma_raw_buffer_encode(withFilter, nullptr, data.data(), data.size(), stream.data(), &streamSize,
                               stream.size()) != LZMA_OK)
        return Bytes();
    lzma_filter lzmaOnly[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    Bytes converted(data.size());
    lzma_ret status =
        lzma_raw_buffer_decode(lzmaOnly, nullptr, stream.data(), &in, streamSize, converted.data(), &out, data.size());
    return (status == LZMA_OK || status == LZMA_STREAM_END) && out == data.size() ? converted : Bytes();
}

TEST(X86Filter, OverTheWholeElementItIsXzsConversion) {
    std::vector<std::pair<std::string, Bytes>> cases = {
        {"code-like bytes", CodeLike(50000, 3)},
        {"dense calls", Random(20000, 4)},
        {"calls to one function", {}},
        {"made-up executable", MadeUpExecutable(Layout({{0x400, 0x2000, kCodeSection}}))},
    };
    for (uint8_t& byte : cases[1].second) byte = byte < 0x60 ? 0xE8 : byte < 0xA0 ? 0xE9 : byte < 0xE0 ? 0x00 : 0xFF;
    for (int k = 0; k < 600; ++k) cases[2].second.insert(cases[2].second.end(), {0xE8, 0x40, 0x10, 0, 0, 0x90});
    for (const std::string& path : RealExecutables()) cases.push_back({path, ReadExecutable(path)});
    for (const auto& [name, data] : cases) {
        const Bytes ours = ApplyExactly(kSegmentFilterX86, data);
        const Bytes theirs = LiblzmaX86Conversion(data);
        ASSERT_EQ(theirs.size(), data.size()) << name;
        EXPECT_TRUE(ours == theirs) << name;
        EXPECT_FALSE(ours == data) << name << ": nothing was converted";
        EXPECT_TRUE(UndoExactly(kSegmentFilterX86, ours) == data) << name;
    }
}

// The code-section filters change bytes inside the code ranges only; the
// conditional jumps add changes there.
TEST(X86Filter, CodeSectionFiltersChangeOnlyTheCodeRanges) {
    const std::vector<std::string> paths = RealExecutables();
    if (paths.empty()) GTEST_SKIP() << "no 32-bit Windows executable here (no Windows build, no Wine)";
    for (const std::string& path : paths) {
        const Bytes image = ReadExecutable(path);
        const std::vector<Range> ranges = CodeRangesOf(image);
        std::vector<bool> inside(image.size(), false);
        for (const Range& range : ranges) std::fill(inside.begin() + range.start, inside.begin() + range.end, true);
        const Bytes calls = ApplyExactly(kSegmentFilterX86CodeSections, image);
        const Bytes jumps = ApplyExactly(kSegmentFilterX86CodeSectionsJcc, image);
        size_t changedByCalls = 0, changedByJumps = 0;
        for (size_t k = 0; k < image.size(); ++k) {
            if (!inside[k]) {
                ASSERT_EQ(calls[k], image[k]) << path << " at " << k;
                ASSERT_EQ(jumps[k], image[k]) << path << " at " << k;
            }
            changedByCalls += calls[k] != image[k];
            changedByJumps += jumps[k] != calls[k];
        }
        EXPECT_GT(changedByCalls, 0u) << path;
        EXPECT_GT(changedByJumps, 0u) << path;
    }
}

// What the converted bytes are, instruction by instruction, in a code
// section [0x400, 0x800) of a 0x3000-byte image: positions count from the
// image's start; a call's target is the end of its instruction plus its
// displacement.
struct InstructionCase {
    const char* name;
    uint8_t filter;
    std::vector<uint8_t> opcode;
    uint32_t at;            // where the opcode goes
    uint32_t displacement;  // as the program holds it
    uint32_t converted;     // as the filter leaves it
};

TEST(X86Filter, ConvertsEachInstructionAsTheFormatSays) {
    const std::vector<uint8_t> call = {0xE8}, jump = {0xE9}, jumpIfEqual = {0x0F, 0x84}, jumpIfAbove = {0x0F, 0x87};
    const uint8_t kCode = kSegmentFilterX86CodeSections, kJcc = kSegmentFilterX86CodeSectionsJcc;
    const InstructionCase cases[] = {
        {"call forward", kCode, call, 0x500, 0x100, 0x605},
        {"call backward", kCode, call, 0x500, uint32_t(-0x105), 0x400},
        {"call with a distance over 16 MB: left", kCode, call, 0x500, 0x01000000, 0x01000000},
        {"call in the last four bytes of the section: left", kCode, call, 0x7FC, 0x10, 0x10},
        {"call in a data section: left", kCode, call, 0xC10, 0x100, 0x100},
        {"jump forward", kCode, jump, 0x500, 0x20, 0x525},
        {"conditional jump without Jcc: left", kCode, jumpIfEqual, 0x500, 0x40, 0x40},
        {"conditional jump forward", kJcc, jumpIfEqual, 0x500, 0x40, 0x546},
        {"conditional jump back to the image's start", kJcc, jumpIfAbove, 0x500, uint32_t(-0x506), 0},
        {"conditional jump to the image's last byte", kJcc, jumpIfEqual, 0x500, 0x3000 - 0x506 - 1, 0x2FFF},
        {"conditional jump just past the image: moved below zero", kJcc, jumpIfEqual, 0x500, 0x3000 - 0x506,
         uint32_t(-0x506)},
        {"conditional jump to before the image: left", kJcc, jumpIfEqual, 0x500, uint32_t(-0x507), uint32_t(-0x507)},
        {"conditional jump far past the image: left", kJcc, jumpIfEqual, 0x500, 0x100000, 0x100000},
        {"conditional jump reaching past the section: left", kJcc, jumpIfEqual, 0x7FB, 0x10, 0x10},
        {"call with Jcc: converted as without", kJcc, call, 0x500, 0x100, 0x605},
    };
    for (const InstructionCase& c : cases) {
        Bytes image = MadeUpExecutable(Layout({{0x400, 0x400, kCodeSection}, {0xC00, 0x400, kDataSection}}));
        // Nothing else to convert nearby: the instruction alone, among bytes no filter touches.
        std::fill(image.begin() + 0x400, image.begin() + 0x1000, 0x90);
        std::copy(c.opcode.begin(), c.opcode.end(), image.begin() + c.at);
        const size_t field = c.at + c.opcode.size();
        for (int k = 0; k < 4 && field + k < image.size(); ++k)
            image[field + k] = static_cast<uint8_t>(c.displacement >> (8 * k));
        const Bytes converted = ApplyExactly(c.filter, image);
        uint32_t value = 0;
        for (int k = 3; k >= 0; --k) value = value << 8 | converted[field + k];
        EXPECT_EQ(value, c.converted) << c.name;
        EXPECT_TRUE(UndoExactly(c.filter, converted) == image) << c.name;
    }
}

// Every filter on every kind of element, damaged headers included: what the
// encoder's filter did, the decoder's undoes, byte for byte.
std::vector<std::pair<std::string, Bytes>> FilterElements() {
    std::vector<std::pair<std::string, Bytes>> elements = {
        {"empty", {}},
        {"four bytes", {0xE8, 0, 0, 0}},
        {"prose", Prose(20000, 5)},
        {"code-like bytes, no headers", CodeLike(30000, 6)},
    };
    for (const RangeCase& c : RangeCases()) elements.push_back({c.name, MadeUpExecutable(c.layout, 7)});
    for (const std::string& path : RealExecutables()) elements.push_back({path, ReadExecutable(path)});
    return elements;
}

TEST(X86Filter, EveryFilterRoundTripsThroughOurDecoder) {
    for (const auto& [name, data] : FilterElements()) {
        for (uint8_t filter : kEveryFilter) {
            SegmentSettings settings;
            settings.filter = filter;
            settings.matchFinder = MatchFinder::Hc4;  // quicker; the filter is what is tested
            settings.niceLength = 32;
            settings.fastMode = true;
            SegmentEncoding encoded = EncodeSegmentWith(data, settings);
            ASSERT_TRUE(encoded.ok) << name << ", filter " << int(filter) << ": " << encoded.error;
            EXPECT_EQ(encoded.segment[10], filter) << name;
            EXPECT_TRUE(DecodesTo(encoded.segment, data)) << name << ", filter " << int(filter);
        }
    }
}

// Headers of every kind, most of them nonsense: the decoder's side must
// undo exactly what the encoder's side did, and both must stay inside the
// image (exactly sized heap buffers).
TEST(X86Filter, AnyHeadersUndoExactly) {
    std::mt19937 generator(11);
    auto next = [&] { return static_cast<uint32_t>(generator()); };
    auto pick = [&](std::initializer_list<uint32_t> choices) { return *(choices.begin() + next() % choices.size()); };
    for (int round = 0; round < 400; ++round) {
        ExecutableLayout layout;
        layout.size = 64 + next() % 6000;
        const uint32_t size = static_cast<uint32_t>(layout.size);
        layout.peOffset = pick({0x40, 0x80, size - 24, size - 30, size, next()});
        layout.optionalHeaderSize = static_cast<uint16_t>(pick({0, 0xE0, 0xFFFF, next()}));
        for (uint32_t k = next() % 6; k > 0; --k)
            layout.sections.push_back({pick({0, 0x200, size / 2, size - 3, size, size + 0x100, next() % size, next()}),
                                       pick({0, 0x200, size, 0xFFFFFFFF, next() % size, next()}),
                                       pick({kCodeSection, kDataSection, 0x20000000, next()})});
        if (next() % 4 == 0) layout.sectionCount = pick({0, 0xFFFF, next() % 200});
        const Bytes image = MadeUpExecutable(layout, round);
        for (uint8_t filter : kEveryFilter) {
            const Bytes converted = ApplyExactly(filter, image);
            ASSERT_TRUE(UndoExactly(filter, converted) == image) << "round " << round << ", filter " << int(filter);
        }
    }
}

// A decoded element whose headers differ from the ones the encoder read
// (the stream was damaged, or made up) makes the decoder convert other
// ranges or none; the CRC-32 then refuses it, whatever the headers claim.
TEST(X86Filter, DamagedHeadersInTheStreamAreRefused) {
    const Bytes image = MadeUpExecutable(Layout({{0x400, 0x1000, kCodeSection}, {0x1400, 0x800, kDataSection}}));
    struct Field {
        size_t at;
        uint32_t value;
        int size;
    };
    struct Change {
        const char* name;
        std::vector<Field> fields;
    };
    const size_t data = kTableStart + 40;  // the data section's entry
    const Change changes[] = {
        {"section table past the end", {{0x86, 0xFFFF, 2}}},
        {"huge raw size", {{kTableStart + 16, 0xFFFFFFFF, 4}}},
        {"raw data over the headers", {{kTableStart + 20, 0, 4}}},
        {"overlapping sections", {{data + 20, 0x800, 4}, {data + 36, kCodeSection, 4}}},
        {"data section made executable", {{data + 36, kCodeSection, 4}}},
        {"PE header offset near 4 GB", {{0x3C, 0xFFFFFFF0, 4}}},
        {"code section no longer executable", {{kTableStart + 36, kDataSection, 4}}},
    };
    for (uint8_t filter : {kSegmentFilterX86CodeSections, kSegmentFilterX86CodeSectionsJcc}) {
        for (const Change& change : changes) {
            Bytes converted = ApplyExactly(filter, image);
            for (const Field& field : change.fields)
                for (int k = 0; k < field.size; ++k)
                    converted[field.at + k] = static_cast<uint8_t>(field.value >> (8 * k));
            // LZMA over the damaged bytes, behind a header that names the
            // filter and the original's CRC, as a damaged segment would.
            SegmentSettings plain;
            plain.niceLength = 32;
            SegmentEncoding encoded = EncodeSegmentWith(converted, plain);
            ASSERT_TRUE(encoded.ok) << change.name;
            SegmentHeader header;
            ASSERT_TRUE(ReadSegmentHeader(encoded.segment.data(), &header));
            header.filter = filter;
            header.crc32 = Crc32(image.data(), static_cast<uint32_t>(image.size()));
            WriteSegmentHeader(&header, encoded.segment.data());
            Bytes input(encoded.segment), output(kSegmentMaxOutput);
            EXPECT_EQ(DecodeSegment(input.data(), output.data()), SEGMENT_DAMAGED)
                << change.name << ", filter " << int(filter);
        }
    }
}

// A segment read with another filter than it was made with is refused.
TEST(X86Filter, AnotherFilterThanTheOneUsedIsRefused) {
    const std::vector<std::string> paths = RealExecutables();
    const Bytes image =
        paths.empty() ? MadeUpExecutable(Layout({{0x400, 0x2000, kCodeSection}})) : ReadExecutable(paths[0]);
    for (uint8_t used : kEveryFilter) {
        SegmentSettings settings;
        settings.filter = used;
        settings.niceLength = 32;
        const Bytes segment = EncodeSegmentWith(image, settings).segment;
        for (uint8_t read : kEveryFilter) {
            if (read == used) continue;
            Bytes damaged = segment, output(kSegmentMaxOutput);
            damaged[10] = read;
            EXPECT_EQ(DecodeSegment(damaged.data(), output.data()), SEGMENT_DAMAGED)
                << "made with " << int(used) << ", read with " << int(read);
        }
    }
}
}  // namespace
