// Writes a small seed corpus for each fuzz target, so that a short run
// starts from inputs the program really meets instead of from nothing:
//
//   fuzz_seeds FOLDER [FILE...]
//
// makes FOLDER/<target>/ for every target: installers as the packer makes
// them (bare, five and eleven elements, signed), segments (with every x86
// filter, as the loader hands them over and as raw streams) of small
// made-up elements, of made-up executables (damaged headers among them) and
// of the start of each FILE, the same at every lc/lp/pb the decoder takes,
// those executables for the x86 filter alone, command lines of every run,
// and installation records.
#include <lzma.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "codec/crc32.h"
#include "codec/payload_format.h"
#include "codec/segment_encoder.h"
#include "core/install_record.h"
#include "tests/unit/encoding_samples.h"
#include "tests/unit/test_installer.h"

namespace {
using test_installer::Bytes;

bool Write(const std::string& folder, const std::string& name, const Bytes& bytes) {
    mkdir(folder.c_str(), 0755);
    FILE* out = std::fopen((folder + "/" + name).c_str(), "wb");
    if (!out) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written;
}

Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes ReadFile(const std::string& path) {
    Bytes bytes;
    if (FILE* in = std::fopen(path.c_str(), "rb")) {
        uint8_t buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof(buffer), in)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
        std::fclose(in);
    }
    return bytes;
}

bool InstallerSeeds(const std::string& folder) {
    using namespace test_installer;
    return Write(folder, "bare_stub", FakeStub()) && Write(folder, "five_elements", Installer(kProductElementCount)) &&
           Write(folder, "eleven_elements", Installer(kFullElementCount)) &&
           Write(folder, "signed", Signed(Installer(kProductElementCount)));
}

// The decoder target reads byte 0: odd for a whole segment as the loader
// hands it over; even for a raw stream behind a header it makes up from
// bytes 0 to 3 (bits 1 and 2 of byte 0 the filter, byte 1 the properties,
// bytes 2 and 3 the length in multiples of 4), or, with bit 3 set, for the
// x86 filter alone on the rest as an element.
Bytes WholeSegmentSeed(const Bytes& segment) {
    Bytes seed = {1};
    seed.insert(seed.end(), segment.begin(), segment.end());
    return seed;
}

Bytes RawStreamSeed(const Bytes& segment, uint32_t statedLength) {
    SegmentHeader header;
    ReadSegmentHeader(segment.data(), &header);
    Bytes seed = {static_cast<uint8_t>(header.filter << 1), header.lzmaProperties,
                  static_cast<uint8_t>(statedLength >> 10), static_cast<uint8_t>((statedLength & 1023) >> 2)};
    seed.insert(seed.end(), segment.begin() + kSegmentHeaderSize, segment.end());
    return seed;
}

struct Element {
    std::string name;
    Bytes data;
    bool x86;
};

// Words in a made-up order: text with short and long repeats, the kind of
// element that brings literals, matches and repeated distances together.
Bytes Prose(size_t size, uint32_t seed) {
    const char* words[] = {"TarnixFTP ", "connects ", "to ", "ftp.example.org ", "and ", "transfers ", "the ",
                           "files ", "in ", "binary ", "mode", ". ", "\r\n", "Uninstall ", "folder "};
    std::mt19937 generator(seed);
    Bytes bytes;
    while (bytes.size() < size) {
        const char* word = words[generator() % (sizeof(words) / sizeof(words[0]))];
        bytes.insert(bytes.end(), word, word + std::char_traits<char>::length(word));
    }
    bytes.resize(size);
    return bytes;
}

Bytes Noise(size_t size, uint32_t seed) {
    std::mt19937 generator(seed);
    Bytes bytes(size);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(generator());
    return bytes;
}

// Code-like bytes: calls and jumps between runs of other opcodes, so that
// the x86 filter has targets to convert and leave alone.
Bytes CallsAndJumps(size_t size, uint32_t seed) {
    std::mt19937 generator(seed);
    Bytes bytes;
    while (bytes.size() < size) {
        uint8_t opcode = generator() % 3 == 0 ? 0xE9 : 0xE8;
        uint32_t target = generator() % 4096 - 2048;
        bytes.insert(bytes.end(), {opcode, uint8_t(target), uint8_t(target >> 8), uint8_t(target >> 16),
                                   uint8_t(target >> 24), 0x8B, 0x45, uint8_t(generator() % 3 ? 0x08 : 0xE8)});
    }
    bytes.resize(size);
    return bytes;
}

// Opcodes packed closer than an instruction's length, between the bytes a
// converted target begins or ends with: the filter must then weigh each
// call against the ones just before it, its rarest path.
Bytes DenseCalls(size_t size, uint32_t seed) {
    const uint8_t alphabet[] = {0xE8, 0xE9, 0x00, 0xFF, 0x12, 0xE8, 0x00};
    std::mt19937 generator(seed);
    Bytes bytes(size);
    for (uint8_t& byte : bytes) byte = alphabet[generator() % sizeof(alphabet)];
    return bytes;
}

// Every kind of element at every size class: empty, a few bytes, a few
// kilobytes and tens of kilobytes; text, noise, code and a mix of them.
std::vector<Element> SettingsElements() {
    Bytes mixed = Prose(12000, 1);
    Bytes noise = Noise(3000, 2), code = CallsAndJumps(8000, 3);
    mixed.insert(mixed.end(), noise.begin(), noise.end());
    mixed.insert(mixed.end(), code.begin(), code.end());
    mixed.insert(mixed.end(), 1700, 'z');
    return {
        {"empty", {}, false},
        {"one", {'T'}, false},
        {"tiny", TextBytes("ftp://"), false},
        {"tiny-code", {0xE8, 0x10, 0x00, 0x00, 0x00, 0xC3, 0xE9, 0xFB, 0xFF, 0xFF, 0xFF}, true},
        {"prose", Prose(2500, 4), false},
        {"noise", Noise(1500, 5), false},
        {"code", CallsAndJumps(3000, 6), true},
        {"dense-calls", DenseCalls(1200, 7), true},
        {"run", Bytes(2000, 0), false},
        {"mixed", mixed, false},
        {"mixed-code", mixed, true},
    };
}

struct LzmaSettings {
    uint32_t lc, lp, pb;
    bool endMarker;
    uint8_t PropertiesByte() const { return static_cast<uint8_t>((pb * 5 + lp) * 9 + lc); }
    std::string Name() const {
        return "lc" + std::to_string(lc) + "lp" + std::to_string(lp) + "pb" + std::to_string(pb) + (endMarker ? "-end" : "");
    }
};

// A segment as the packer would write it, but at any settings liblzma's
// encoder takes (the packer's own encoder has its one choice); empty when
// liblzma refuses them.
Bytes SegmentWithSettings(const Bytes& data, bool x86, const LzmaSettings& settings) {
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    options.dict_size = 1 << 16;
    options.lc = settings.lc;
    options.lp = settings.lp;
    options.pb = settings.pb;
    options.ext_flags = settings.endMarker ? LZMA_LZMA1EXT_ALLOW_EOPM : 0;
    options.ext_size_low = static_cast<uint32_t>(data.size());
    options.ext_size_high = 0;
    lzma_filter filters[3];
    int count = 0;
    if (x86) filters[count++] = {LZMA_FILTER_X86, nullptr};
    filters[count++] = {LZMA_FILTER_LZMA1EXT, &options};
    filters[count] = {LZMA_VLI_UNKNOWN, nullptr};
    Bytes stream(data.size() * 2 + 1024);
    size_t size = 0;
    if (lzma_raw_buffer_encode(filters, nullptr, data.data(), data.size(), stream.data(), &size, stream.size()) != LZMA_OK)
        return Bytes();
    SegmentHeader header = {Crc32(data.data(), static_cast<uint32_t>(data.size())), static_cast<uint32_t>(data.size()),
                            static_cast<uint32_t>(size), static_cast<uint8_t>(x86 ? kSegmentFilterX86 : kSegmentFilterNone),
                            settings.PropertiesByte()};
    Bytes segment(kSegmentHeaderSize);
    WriteSegmentHeader(&header, segment.data());
    segment.insert(segment.end(), stream.begin(), stream.begin() + size);
    return segment;
}

// Every lc/lp/pb the decoder takes (lc + lp <= 3), each with one of the
// elements in turn, so that every setting and every element appear; every
// third also with an end marker, which the raw form's length, rounded up to
// a multiple of 4, sometimes places before the stated end.
std::vector<LzmaSettings> AdmittedSettings() {
    std::vector<LzmaSettings> all;
    for (uint32_t lc = 0; lc <= 3; ++lc)
        for (uint32_t lp = 0; lc + lp <= kSegmentMaxLiteralBits; ++lp)
            for (uint32_t pb = 0; pb <= 4; ++pb) all.push_back({lc, lp, pb, all.size() % 3 == 0});
    return all;
}

bool SettingsSeeds(const std::string& folder) {
    const std::vector<Element> elements = SettingsElements();
    size_t turn = 0;
    for (const LzmaSettings& settings : AdmittedSettings()) {
        const Element& element = elements[turn++ % elements.size()];
        Bytes segment = SegmentWithSettings(element.data, element.x86, settings);
        if (segment.empty()) return false;
        const std::string name = settings.Name() + "_" + element.name;
        uint32_t roundedUp = (static_cast<uint32_t>(element.data.size()) + 3) & ~3u;
        if (!Write(folder, "segment_" + name, WholeSegmentSeed(segment)) ||
            !Write(folder, "stream_" + name, RawStreamSeed(segment, roundedUp)))
            return false;
    }
    // Properties the format has but the decoder refuses (lc + lp over 3, up
    // to lc 8 and lp 4), over a valid stream, so that the refusals are there
    // from the start too.
    Bytes segment = SegmentWithSettings(elements[4].data, false, {3, 0, 2, false});
    const uint8_t refused[] = {4, 8, 2 * 9 + 2, 4 * 9, 4 * 9 + 4 * 45 + 3, 224};
    for (uint8_t properties : refused) {
        segment[11] = properties;
        if (!Write(folder, "refused_properties_" + std::to_string(properties), WholeSegmentSeed(segment))) return false;
    }
    return true;
}

// The packer's own segments of small made-up elements and of the first 16 KB
// of each FILE (real files give the decoder real work). The elements' sizes
// are multiples of 4 so that the raw form can state them exactly.
bool PackerSegmentSeeds(const std::string& folder, const std::vector<std::string>& files) {
    std::vector<Element> elements = {
        {"text", test_installer::Text("TarnixFTP connects to ftp.example.org. ", 4000), false},
        {"empty", {}, false},
        {"stub", test_installer::FakeStub(), true},
        {"calls", Bytes(600, 0xE8), true},
    };
    for (const std::string& path : files) {
        Bytes data = ReadFile(path);
        data.resize(std::min<size_t>(data.size(), 16384) & ~size_t(3));
        elements.push_back({path.substr(path.find_last_of('/') + 1), data, LooksLikeExecutable(data)});
    }
    for (const Element& element : elements) {
        Bytes segment = EncodeSegment(element.data, element.x86).segment;
        uint32_t size = static_cast<uint32_t>(element.data.size());
        if (!Write(folder, "segment_" + element.name, WholeSegmentSeed(segment)) ||
            !Write(folder, "stream_" + element.name, RawStreamSeed(segment, size)))
            return false;
    }
    return true;
}

// Executables with their code sections where the PE headers say, and with
// headers that lie: a table past the end, huge and overlapping sections.
std::vector<Element> MadeUpExecutables() {
    using encoding_samples::ExecutableLayout;
    using encoding_samples::kCodeSection;
    using encoding_samples::kDataSection;
    auto layout = [](std::vector<encoding_samples::SectionEntry> sections) {
        ExecutableLayout made;
        made.size = 0x2000;
        made.sections = std::move(sections);
        return made;
    };
    ExecutableLayout tableTooLong = layout({{0x400, 0x800, kCodeSection}});
    tableTooLong.sectionCount = 0xFFFF;
    ExecutableLayout peFar = layout({{0x400, 0x800, kCodeSection}});
    peFar.peOffset = 0xFFFFFFF0;
    std::vector<std::pair<std::string, ExecutableLayout>> layouts = {
        {"pe-code-data", layout({{0x400, 0x800, kCodeSection}, {0xC00, 0x400, kDataSection}})},
        {"pe-huge-section", layout({{0x400, 0xFFFFFFFF, kCodeSection}})},
        {"pe-overlapping", layout({{0x400, 0x800, kCodeSection}, {0x600, 0x800, kCodeSection}})},
        {"pe-over-headers", layout({{0, 0x800, kCodeSection}})},
        {"pe-past-end", layout({{0x1F00, 0x1000, kCodeSection}, {0x2100, 0x10, kCodeSection}})},
        {"pe-table-too-long", tableTooLong},
        {"pe-header-far", peFar},
    };
    std::vector<Element> elements;
    for (const auto& [name, made] : layouts) elements.push_back({name, encoding_samples::MadeUpExecutable(made), true});
    return elements;
}

// The packer's segments with the x86 filters that read PE headers.
bool CodeSectionSegmentSeeds(const std::string& folder, const std::vector<Element>& executables) {
    for (const Element& element : executables) {
        for (uint8_t filter : {kSegmentFilterX86CodeSections, kSegmentFilterX86CodeSectionsJcc}) {
            SegmentSettings settings = StrongestPresetSettings(false);
            settings.filter = filter;
            Bytes segment = EncodeSegmentWith(element.data, settings).segment;
            const std::string name = element.name + "-filter" + std::to_string(filter);
            uint32_t size = static_cast<uint32_t>(element.data.size()) & ~3u;
            if (!Write(folder, "segment_" + name, WholeSegmentSeed(segment)) ||
                !Write(folder, "stream_" + name, RawStreamSeed(segment, size)))
                return false;
        }
    }
    return true;
}

// The x86 filter alone (byte 0: bit 3, and the filter in bits 1 and 2).
bool FilterSeeds(const std::string& folder, const std::vector<Element>& executables) {
    for (const Element& element : executables) {
        for (uint8_t filter : {kSegmentFilterX86, kSegmentFilterX86CodeSections, kSegmentFilterX86CodeSectionsJcc}) {
            Bytes seed = {static_cast<uint8_t>(8 | filter << 1)};
            seed.insert(seed.end(), element.data.begin(), element.data.end());
            if (!Write(folder, "filter" + std::to_string(filter) + "_" + element.name, seed)) return false;
        }
    }
    return true;
}

bool SegmentSeeds(const std::string& folder, const std::vector<std::string>& files) {
    std::vector<Element> executables = MadeUpExecutables();
    for (const std::string& path : files) {
        Bytes data = ReadFile(path);
        data.resize(std::min<size_t>(data.size(), 16384));
        if (LooksLikeExecutable(data)) executables.push_back({path.substr(path.find_last_of('/') + 1), data, true});
    }
    return PackerSegmentSeeds(folder, files) && SettingsSeeds(folder) && CodeSectionSegmentSeeds(folder, executables) &&
           FilterSeeds(folder, executables);
}

bool CommandLineSeeds(const std::string& folder) {
    const char* lines[] = {
        "\"C:\\Program Files\\TarnixFTP\\Setup.exe\"",
        "\"C:\\Program Files\\TarnixFTP\\Uninstall.exe\"",
        "C:\\WINDOWS\\TEMP\\Del1A.tmp 132 \"C:\\Program Files\\TarnixFTP\\Uninstall.exe\"",
        "\"C:\\Downloads\\Setup.exe\" /S",
        "\"C:\\Downloads\\Setup.exe",
        "C:\\Program Files\\TarnixFTP\\Uninstall.exe",
        // The argument split's quotes and backslashes.
        "\"C:\\T\\Del1.tmp\" 8 \"C:\\a b\\\\\" x\\\"y \"\"\"\" \"\"\tz\"",
    };
    int index = 0;
    for (const char* line : lines)
        if (!Write(folder, "line" + std::to_string(index++), TextBytes(line))) return false;
    return true;
}

bool RecordSeeds(const std::string& folder) {
    const char* records[][3] = {
        {"C:\\Program Files\\TarnixFTP\\", "C:\\WINDOWS\\Desktop", "C:\\WINDOWS\\Start Menu\\Programs\\TarnixFTP"},
        {"D:\\Apps\\Tarnix\\", "", ""},
        {"\\", "", "C:\\WINDOWS\\Start Menu\\Programs\\TarnixFTP"},
    };
    int index = 0;
    for (const auto& parts : records) {
        Bytes record(InstallRecordSize(parts[0], parts[1], parts[2]));
        ComposeInstallRecord(parts[0], parts[1], parts[2], record.data());
        if (!Write(folder, "record" + std::to_string(index++), record)) return false;
    }
    return Write(folder, "unterminated", TextBytes("C:\\Program Files\\TarnixFTP\\"));
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER [FILE...]\n");
        return 2;
    }
    std::string root = argv[1];
    std::vector<std::string> files(argv + 2, argv + argc);
    mkdir(root.c_str(), 0755);
    bool written = InstallerSeeds(root + "/payload_scan_fuzz") && SegmentSeeds(root + "/decoder_fuzz", files) &&
                   CommandLineSeeds(root + "/command_line_fuzz") && RecordSeeds(root + "/install_record_fuzz");
    if (!written) std::fprintf(stderr, "fuzz_seeds: cannot write under %s\n", root.c_str());
    return written ? 0 : 1;
}
