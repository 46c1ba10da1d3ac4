// The decompressor against liblzma's encoder: round trips, and damaged
// segments that must be refused without reading or writing out of bounds
// (this test runs under AddressSanitizer; every buffer is exactly sized).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <lzma.h>

#include "codec/lzma_decoder.h"
#include "codec/payload_format.h"
#include "codec/range_decoder.h"
#include "codec/segment_encoder.h"

namespace {
using Bytes = std::vector<uint8_t>;

Bytes Random(size_t size, uint32_t seed) {
    std::mt19937 generator(seed);
    Bytes bytes(size);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(generator());
    return bytes;
}

Bytes Text(size_t size) {
    const std::string words = "The quick brown fox jumps over the lazy dog; TarnixFTP connects to ftp.example.org. ";
    Bytes bytes;
    for (size_t i = 0; bytes.size() < size; ++i) bytes.push_back(static_cast<uint8_t>(words[(i * 7 + i / 13) % words.size()]));
    return bytes;
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Decodes from a heap copy of exactly the segment's size into a heap output
// area of exactly the size the loader uses.
uint32_t Decode(const Bytes& segment, Bytes* output) {
    std::unique_ptr<uint8_t[]> input(new uint8_t[segment.size()]);
    std::copy(segment.begin(), segment.end(), input.get());
    output->assign(kSegmentMaxOutput, 0);
    std::unique_ptr<uint8_t[]> area(new uint8_t[kSegmentMaxOutput]);
    uint32_t count = DecodeSegment(input.get(), area.get());
    if (count <= kSegmentMaxOutput) output->assign(area.get(), area.get() + count);
    return count;
}

struct RoundTripCase {
    const char* name;
    Bytes data;
    bool x86;
};

std::vector<RoundTripCase> RoundTripCases() {
    std::vector<RoundTripCase> cases = {
        {"empty", {}, false},
        {"one byte", {0x42}, false},
        {"four bytes with the x86 filter (shorter than an instruction)", {0xE8, 0, 0, 0}, true},
        {"incompressible", Random(100000, 1), false},
        {"incompressible with the x86 filter", Random(65536, 2), true},
        {"highly repetitive", Bytes(300000, 'a'), false},
        {"text", Text(120000), false},
        {"exactly 500,000 bytes", Text(kSegmentMaxOutput), false},
        {"call opcodes everywhere", Bytes(20000, 0xE8), true},
    };
    Bytes self = ReadFile("/proc/self/exe");
    if (self.size() > kSegmentMaxOutput) self.resize(kSegmentMaxOutput);
    cases.push_back({"a real x86 executable", self, true});
#ifdef STUB_PATH
    cases.push_back({"the built stub", ReadFile(STUB_PATH), true});
#endif
    return cases;
}

TEST(SegmentCodec, RoundTrips) {
    for (const RoundTripCase& c : RoundTripCases()) {
        SegmentEncoding encoded = EncodeSegment(c.data, c.x86);
        ASSERT_TRUE(encoded.ok) << c.name << ": " << encoded.error;
        EXPECT_TRUE(SegmentFitsPiece(encoded.segment.data(), static_cast<uint32_t>(encoded.segment.size()))) << c.name;
        Bytes decoded;
        ASSERT_EQ(Decode(encoded.segment, &decoded), c.data.size()) << c.name;
        EXPECT_TRUE(decoded == c.data) << c.name;
    }
}

// Measured on what the filter is for, the payload's programs: 32-bit x86
// Windows executables such as the stub. This test program itself is x86-64
// code built for AddressSanitizer, on which the filter's gain is small
// enough to turn into a loss when unrelated tests move its code around.
TEST(SegmentCodec, X86FilterHelpsExecutables) {
#ifdef STUB_PATH
    Bytes stub = ReadFile(STUB_PATH);
    ASSERT_FALSE(stub.empty()) << STUB_PATH;
    EXPECT_LT(EncodeSegment(stub, true).segment.size(), EncodeSegment(stub, false).segment.size());
#else
    GTEST_SKIP() << "needs the Windows build's stub (WINDOWS_BUILD_DIR)";
#endif
}

TEST(SegmentCodec, RefusesElementsOverTheOutputArea) {
    SegmentEncoding encoded = EncodeSegment(Bytes(kSegmentMaxOutput + 1, 0), false);
    EXPECT_FALSE(encoded.ok);
    EXPECT_NE(encoded.error.find("500000"), std::string::npos);
}

TEST(SegmentCodec, DetectsExecutables) {
    Bytes pe(0x100, 0);
    pe[0] = 'M';
    pe[1] = 'Z';
    pe[0x3C] = 0x80;
    pe[0x80] = 'P';
    pe[0x81] = 'E';
    EXPECT_TRUE(LooksLikeExecutable(pe));
    pe[0x3C] = 0xFE;  // PE header would lie past the end
    EXPECT_FALSE(LooksLikeExecutable(pe));
    EXPECT_FALSE(LooksLikeExecutable(Text(1000)));
}

class DamagedSegment : public ::testing::Test {
protected:
    void SetUp() override {
        // Code, so that the x86 filter has calls to convert.
        original = ReadFile("/proc/self/exe");
        original.resize(40000);
        SegmentEncoding encoded = EncodeSegment(original, true);
        ASSERT_TRUE(encoded.ok);
        segment = encoded.segment;
    }

    // A damaged segment must either be refused or, where the change hit
    // bits the decoder never needs, still decode to exactly the original.
    void ExpectRefusedOrIntact(const Bytes& damaged, const std::string& what) {
        Bytes decoded;
        uint32_t count = Decode(damaged, &decoded);
        if (count == SEGMENT_DAMAGED) return;
        EXPECT_LE(count, kSegmentMaxOutput) << what;
        EXPECT_TRUE(decoded == original) << what << ": damage went unnoticed";
    }

    Bytes original;
    Bytes segment;
};

TEST_F(DamagedSegment, BitFlipsAreRefused) {
    int refused = 0;
    for (size_t at = 0; at < segment.size(); at += 1 + at / 8) {
        for (int bit : {0, 3, 7}) {
            Bytes damaged = segment;
            damaged[at] ^= static_cast<uint8_t>(1 << bit);
            Bytes decoded;
            if (Decode(damaged, &decoded) == SEGMENT_DAMAGED) ++refused;
            ExpectRefusedOrIntact(damaged, "bit " + std::to_string(bit) + " of byte " + std::to_string(at));
        }
    }
    EXPECT_GT(refused, 0);
}

TEST_F(DamagedSegment, TruncatedStreamsAreRefused) {
    // The header is rewritten to agree with the shorter piece, as a careless
    // cut would not; the stream itself then runs out.
    for (size_t keep : {size_t(0), size_t(1), size_t(4), size_t(5), size_t(6), segment.size() / 2,
                        segment.size() - kSegmentHeaderSize - 1}) {
        Bytes damaged(segment.begin(), segment.begin() + kSegmentHeaderSize + keep);
        SegmentHeader header;
        ASSERT_TRUE(ReadSegmentHeader(damaged.data(), &header));
        header.compressedLength = static_cast<uint32_t>(keep);
        WriteSegmentHeader(&header, damaged.data());
        Bytes decoded;
        EXPECT_EQ(Decode(damaged, &decoded), SEGMENT_DAMAGED) << "kept " << keep << " stream bytes";
    }
}

// A stream cut by its last byte alone can still yield every byte of the
// element; it must be refused all the same. Many inputs, since whether the
// last byte is needed for the last symbols depends on the stream.
TEST(DamagedSegmentEnd, StreamsCutByTheirLastByteAreRefused) {
    const Bytes program = ReadFile("/proc/self/exe");
    int tried = 0;
    for (size_t start = 0; start + 3000 < program.size() && tried < 200; start += program.size() / 200, ++tried) {
        Bytes original(program.begin() + start, program.begin() + start + 1000 + start % 2000);
        SegmentEncoding encoded = EncodeSegment(original, start % 2 == 0);
        ASSERT_TRUE(encoded.ok);
        Bytes damaged(encoded.segment.begin(), encoded.segment.end() - 1);
        SegmentHeader header;
        ASSERT_TRUE(ReadSegmentHeader(damaged.data(), &header));
        header.compressedLength -= 1;
        WriteSegmentHeader(&header, damaged.data());
        Bytes decoded;
        EXPECT_EQ(Decode(damaged, &decoded), SEGMENT_DAMAGED) << "input at " << start;
    }
}

TEST_F(DamagedSegment, PieceAndHeaderMustAgree) {
    const uint32_t size = static_cast<uint32_t>(segment.size());
    EXPECT_TRUE(SegmentFitsPiece(segment.data(), size));
    EXPECT_FALSE(SegmentFitsPiece(segment.data(), size - 1));  // the file was cut short
    Bytes longer = segment;
    longer.push_back(0);
    EXPECT_FALSE(SegmentFitsPiece(longer.data(), size + 1));
    EXPECT_FALSE(SegmentFitsPiece(segment.data(), kSegmentHeaderSize - 1));
}

TEST_F(DamagedSegment, HeaderFieldsOutOfRangeAreRefused) {
    struct Case {
        const char* name;
        void (*change)(SegmentHeader*);
    } cases[] = {
        {"wrong CRC", [](SegmentHeader* h) { h->crc32 ^= 1; }},
        {"uncompressed length over the output area", [](SegmentHeader* h) { h->uncompressedLength = kSegmentMaxOutput + 1; }},
        {"uncompressed length larger than the stream", [](SegmentHeader* h) { h->uncompressedLength += 1000; }},
        {"uncompressed length smaller than the stream", [](SegmentHeader* h) { h->uncompressedLength -= 1; }},
        {"unknown filter", [](SegmentHeader* h) { h->filter = kSegmentFilterX86CodeSectionsJcc + 1; }},
        {"the highest filter byte", [](SegmentHeader* h) { h->filter = 0xFF; }},
        {"no filter where one was used", [](SegmentHeader* h) { h->filter = kSegmentFilterNone; }},
        {"properties beyond the format", [](SegmentHeader* h) { h->lzmaProperties = 225; }},
        {"lc + lp over the decoder's model", [](SegmentHeader* h) { h->lzmaProperties = 9 + 3; }},
    };
    for (const Case& c : cases) {
        Bytes damaged = segment;
        SegmentHeader header;
        ASSERT_TRUE(ReadSegmentHeader(damaged.data(), &header));
        c.change(&header);
        WriteSegmentHeader(&header, damaged.data());
        Bytes decoded;
        EXPECT_EQ(Decode(damaged, &decoded), SEGMENT_DAMAGED) << c.name;
    }
}

TEST(DamagedSegmentStream, GarbageStreamsAreRefused) {
    for (uint32_t seed = 0; seed < 200; ++seed) {
        Bytes stream = Random(64 + seed * 7, seed);
        stream[0] = 0;  // past the start-byte check, into the decoder proper
        Bytes segment(kSegmentHeaderSize);
        SegmentHeader header = {0, 100000, static_cast<uint32_t>(stream.size()), kSegmentFilterNone, 93};
        WriteSegmentHeader(&header, segment.data());
        segment.insert(segment.end(), stream.begin(), stream.end());
        Bytes decoded;
        EXPECT_EQ(Decode(segment, &decoded), SEGMENT_DAMAGED) << seed;
    }
}
// The decoder side by side with liblzma's own decoder, on streams that our
// packer never writes: every lc/lp/pb the format admits, with and without
// the end marker.
struct LzmaSettings {
    uint32_t lc, lp, pb;
    bool endMarker;
    uint8_t PropertiesByte() const { return static_cast<uint8_t>((pb * 5 + lp) * 9 + lc); }
};

lzma_options_lzma Options(const LzmaSettings& settings, size_t size) {
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    options.dict_size = 1 << 16;
    options.lc = settings.lc;
    options.lp = settings.lp;
    options.pb = settings.pb;
    options.ext_flags = settings.endMarker ? LZMA_LZMA1EXT_ALLOW_EOPM : 0;
    options.ext_size_low = static_cast<uint32_t>(size);
    options.ext_size_high = 0;
    return options;
}

Bytes LiblzmaEncode(const Bytes& data, const LzmaSettings& settings) {
    lzma_options_lzma options = Options(settings, data.size());
    lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    Bytes stream(data.size() * 2 + 1024);
    size_t size = 0;
    if (lzma_raw_buffer_encode(filters, nullptr, data.data(), data.size(), stream.data(), &size, stream.size()) !=
        LZMA_OK)
        return Bytes();
    stream.resize(size);
    return stream;
}

// liblzma's reading of the stream as `size` bytes; false when it refuses.
bool LiblzmaDecode(const Bytes& stream, const LzmaSettings& settings, size_t size, Bytes* output) {
    lzma_options_lzma options = Options(settings, size);
    lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    output->assign(size + 1, 0);
    size_t in = 0, out = 0;
    lzma_ret status =
        lzma_raw_buffer_decode(filters, nullptr, stream.data(), &in, stream.size(), output->data(), &out, size + 1);
    output->resize(out);
    return (status == LZMA_OK || status == LZMA_STREAM_END) && out == size;
}

// Ours, from exactly sized heap copies; false when it reports damage.
bool OurDecode(const Bytes& stream, uint8_t properties, size_t size, Bytes* output) {
    std::unique_ptr<uint8_t[]> input(new uint8_t[stream.size() ? stream.size() : 1]);
    std::copy(stream.begin(), stream.end(), input.get());
    std::unique_ptr<uint8_t[]> area(new uint8_t[size ? size : 1]);
    if (LzmaDecode(input.get(), static_cast<uint32_t>(stream.size()), properties, area.get(),
                   static_cast<uint32_t>(size)) != 0)
        return false;
    output->assign(area.get(), area.get() + size);
    return true;
}

std::vector<LzmaSettings> AdmittedSettings() {
    std::vector<LzmaSettings> all;
    for (uint32_t lc = 0; lc <= 3; ++lc)
        for (uint32_t lp = 0; lc + lp <= kSegmentMaxLiteralBits; ++lp)
            for (uint32_t pb = 0; pb <= 4; ++pb)
                for (bool endMarker : {false, true}) all.push_back({lc, lp, pb, endMarker});
    return all;
}

std::string Describe(const LzmaSettings& s) {
    return "lc=" + std::to_string(s.lc) + " lp=" + std::to_string(s.lp) + " pb=" + std::to_string(s.pb) +
           (s.endMarker ? " with end marker" : " without end marker");
}

TEST(DecoderAgainstLiblzma, EveryAdmittedPropertyWithAndWithoutEndMarker) {
    // Text, then random bytes, then a run: literals, matches and repeats.
    Bytes data = Text(12000);
    Bytes noise = Random(3000, 7);
    data.insert(data.end(), noise.begin(), noise.end());
    data.insert(data.end(), 2000, 'z');
    for (const LzmaSettings& settings : AdmittedSettings()) {
        const std::string name = Describe(settings);
        Bytes stream = LiblzmaEncode(data, settings);
        ASSERT_FALSE(stream.empty()) << name;
        Bytes theirs, ours;
        ASSERT_TRUE(LiblzmaDecode(stream, settings, data.size(), &theirs)) << name;
        ASSERT_TRUE(OurDecode(stream, settings.PropertiesByte(), data.size(), &ours)) << name;
        EXPECT_TRUE(ours == theirs) << name;
        EXPECT_TRUE(ours == data) << name;
    }
}

TEST(DecoderAgainstLiblzma, BothRefuseAnEndMarkerBeforeTheStatedLength) {
    Bytes data = Text(5000);
    for (const LzmaSettings& settings : {LzmaSettings{3, 0, 2, true}, LzmaSettings{0, 3, 0, true}}) {
        Bytes stream = LiblzmaEncode(data, settings);
        Bytes theirs, ours;
        EXPECT_FALSE(LiblzmaDecode(stream, settings, data.size() + 1, &theirs)) << Describe(settings);
        EXPECT_FALSE(OurDecode(stream, settings.PropertiesByte(), data.size() + 1, &ours)) << Describe(settings);
    }
}

TEST(DecoderAgainstLiblzma, ReadsOnlyWhatTheStreamNeedsWhateverLengthItIsTold) {
    // A header that overstates the compressed length must not make the
    // decoder read ahead: the buffer below ends where the stream does, and
    // AddressSanitizer stops any read past it.
    Bytes data = Text(20000);
    for (const LzmaSettings& settings : {LzmaSettings{3, 0, 2, false}, LzmaSettings{0, 2, 4, false}}) {
        Bytes stream = LiblzmaEncode(data, settings);
        std::unique_ptr<uint8_t[]> input(new uint8_t[stream.size()]);
        std::copy(stream.begin(), stream.end(), input.get());
        std::unique_ptr<uint8_t[]> output(new uint8_t[data.size()]);
        for (uint32_t overstated : {1u, 64u, 100000u}) {
            ASSERT_EQ(LzmaDecode(input.get(), static_cast<uint32_t>(stream.size()) + overstated,
                                 settings.PropertiesByte(), output.get(), static_cast<uint32_t>(data.size())),
                      0)
                << Describe(settings) << ", " << overstated << " bytes overstated";
            EXPECT_TRUE(std::equal(data.begin(), data.end(), output.get())) << Describe(settings);
        }
    }
}

TEST(DecoderAgainstLiblzma, PropertiesBeyondTheDecodersModelAreRefusedNotMisread) {
    // liblzma takes lc + lp = 4; our decoder's probability model stops at 3.
    Bytes data = Text(3000);
    for (const LzmaSettings& settings : {LzmaSettings{4, 0, 2, false}, LzmaSettings{2, 2, 0, true}}) {
        Bytes stream = LiblzmaEncode(data, settings);
        ASSERT_FALSE(stream.empty()) << Describe(settings);
        Bytes ours;
        EXPECT_FALSE(OurDecode(stream, settings.PropertiesByte(), data.size(), &ours)) << Describe(settings);
    }
}
// The range decoder's two ways of decoding a bit must agree exactly. The
// native build chooses with ?: where the blob (i586) chooses by mask, so the
// mask is checked here, where the tests run, against the plain choice.
TEST(RangeDecoderSteps, ChoosingByMaskEqualsThePlainChoice) {
    const uint32_t values[] = {0, 1, kProbabilityCeiling, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x12345678};
    for (uint32_t bit : {0u, 1u})
        for (uint32_t ifOne : values)
            for (uint32_t ifZero : values)
                EXPECT_EQ(ChooseByMask(bit, ifOne, ifZero), bit ? ifOne : ifZero) << bit << " " << ifOne << " " << ifZero;
}

TEST(RangeDecoderSteps, BranchFreeBitEqualsTheBranchingBit) {
    // Every probability the model can reach (updates keep it within 31 ..
    // kProbabilityCeiling), each with codes on both sides of the bound and at
    // it, in a range that needs no new byte and in one that reads one.
    const uint8_t next[] = {0x5A};
    for (uint32_t p = 31; p <= kProbabilityCeiling; ++p) {
        for (uint32_t range : {0xFFFFFFFFu, 0x01000000u, 0x9E3779B9u, 0x00FFFFFFu}) {
            uint32_t normalized = range < kTopValue ? range << 8 : range;
            uint32_t bound = (normalized >> kProbabilityBits) * p;
            for (uint32_t code : {0u, bound - 1, bound, normalized - 1}) {
                // The code as it stands before normalization shifts in next[0].
                uint32_t before = range < kTopValue ? code >> 8 : code;
                RangeDecoder branching = {next, next + 1, range, before, 0};
                RangeDecoder branchFree = branching;
                Probability branchingP = static_cast<Probability>(p), branchFreeP = branchingP;
                unsigned expected = DecodeBit(&branching, &branchingP);
                ASSERT_EQ(DecodeTreeBit(&branchFree, &branchFreeP), expected) << p << " " << range << " " << code;
                ASSERT_EQ(branchFree.range, branching.range) << p << " " << range << " " << code;
                ASSERT_EQ(branchFree.code, branching.code) << p << " " << range << " " << code;
                ASSERT_EQ(branchFree.next, branching.next) << p << " " << range << " " << code;
                ASSERT_EQ(branchFreeP, branchingP) << p << " " << range << " " << code;
            }
        }
    }
}
}  // namespace
