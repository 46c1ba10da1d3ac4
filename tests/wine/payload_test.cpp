// The payload loader under Wine, through the real file and the real
// decompressor segment: what a packed installer holds, and how a damaged one
// is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <string>
#include <vector>

#include "codec/crc32.h"
#include "payload/payload_check.h"
#include "tests/wine/driver/files.h"
#include "tests/wine/driver/process.h"
#include "tests/wine/driver/registry.h"
#include "tests/wine/driver/test_environment.h"
#include "tests/wine/driver/windows.h"
#include "tests/wine/payload_probe_run.h"

namespace {
using Bytes = std::vector<unsigned char>;
const DWORD kDamaged = kProbeDamaged;

// Offsets of every separator's first byte in an image.
std::vector<size_t> SeparatorOffsets(const Bytes& image) {
    std::vector<size_t> offsets;
    for (size_t p = 0; p + 25 <= image.size(); ++p) {
        size_t k = 0;
        while (k < 25 && image[p + k] == k) ++k;
        if (k == 25) offsets.push_back(p);
    }
    return offsets;
}

Bytes Separator() {
    Bytes bytes;
    for (unsigned char k = 0; k < 25; ++k) bytes.push_back(k);
    return bytes;
}

TEST(Payload, PackedElementsEqualTheInputFiles) {
    std::string out = MakeScratchDirectory("probe-out");
    ASSERT_EQ(RunPayloadProbe(BuildFile("dist\\PayloadProbe.exe"), out), 5u);
    ASSERT_NO_FATAL_FAILURE(ExpectSampleElements(out));
}

// The filter byte (offset 10 of a compressed segment's header) of every
// compressed segment: the pieces after the third separator.
std::vector<int> SegmentFilters(const Bytes& installer) {
    std::vector<size_t> separators = SeparatorOffsets(installer);
    std::vector<int> filters;
    for (size_t i = 2; i < separators.size(); ++i) {
        size_t header = separators[i] + 25;
        if (header + 12 <= installer.size()) filters.push_back(installer[header + 10]);
    }
    return filters;
}

// The real decompressor segment undoes every x86 filter the packer applies:
// over whole executables (--fast) and over their code sections only, with
// or without the conditional jumps (the search).
TEST(Payload, EveryFilterDecodesThroughTheRealDecompressor) {
    const char* const wineFolder = "Z:\\usr\\lib\\i386-linux-gnu\\wine\\i386-windows\\";
    std::vector<int> seen;
    for (const char* probe : {"dist\\filters\\PayloadProbe-fast.exe", "dist\\filters\\PayloadProbe-search.exe"}) {
        SCOPED_TRACE(probe);
        std::string out = MakeScratchDirectory("filters");
        ASSERT_EQ(RunPayloadProbe(BuildFile(probe), out), 5u);
        EXPECT_TRUE(ReadFileBytes(out + "element02.bin") == ReadFileBytes(std::string(wineFolder) + "notepad.exe"));
        EXPECT_TRUE(ReadFileBytes(out + "element04.bin") == ReadFileBytes(std::string(wineFolder) + "advpack.dll"));
        for (int filter : SegmentFilters(ReadFileBytes(BuildFile(probe)))) seen.push_back(filter);
    }
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3})) << "filters the probes were packed with";
}

TEST(Payload, BareStubIsOneElement) {
    std::string out = MakeScratchDirectory("probe-bare");
    ASSERT_EQ(RunPayloadProbe(BuildFile("PayloadProbe.exe"), out), 1u);
    EXPECT_TRUE(ReadFileBytes(out + "element00.bin") == ReadFileBytes(BuildFile("PayloadProbe.exe")));
}

TEST(Payload, DamagedFilesAreRefused) {
    const Bytes good = ReadFileBytes(BuildFile("dist\\PayloadProbe.exe"));
    const std::vector<size_t> separators = SeparatorOffsets(good);
    ASSERT_EQ(separators.size(), 5u);  // decompressor, raw, three compressed
    const size_t stubEnd = separators[0];

    struct Case {
        const char* name;
        Bytes image;
    };
    std::vector<Case> cases;
    auto with = [&](const char* name, auto change) {
        Bytes image = good;
        change(image);
        cases.push_back({name, image});
    };
    with("a flipped bit in the last compressed segment", [](Bytes& b) { b[b.size() - 40] ^= 0x10; });
    with("a flipped bit in a segment header", [&](Bytes& b) { b[separators[3] + 25 + 5] ^= 0x01; });
    with("cut short inside the last segment", [](Bytes& b) { b.resize(b.size() - 7); });
    with("one byte appended", [](Bytes& b) { b.push_back(0); });
    with("a compressed segment emptied", [&](Bytes& b) {
        b.erase(b.begin() + separators[3] + 25, b.begin() + separators[4]);
    });
    with("a decompressor too short for its entry", [&](Bytes& b) {
        b.erase(b.begin() + separators[0] + 25 + 100, b.begin() + separators[1]);
    });
    with("one separator", [&](Bytes& b) {
        b.resize(stubEnd);
        Bytes separator = Separator();
        b.insert(b.end(), separator.begin(), separator.end());
        b.insert(b.end(), 100, 0x90);
    });
    with("two separators", [&](Bytes& b) { b.resize(separators[2]); });

    std::string folder = MakeScratchDirectory("probe-damaged");
    for (size_t i = 0; i < cases.size(); ++i) {
        std::string probe = folder + "Probe" + std::to_string(i) + ".exe";
        ASSERT_TRUE(WriteFileBytes(probe, cases[i].image));
        EXPECT_EQ(RunPayloadProbe(probe, folder), kDamaged) << cases[i].name;
    }
}

// A piece of the packed installer, separators counted as pieces too.
struct NamedRange {
    std::string name;
    size_t start;
    size_t length;
};

// The pieces of an intact installer in file order, as the loader's own check
// finds them.
std::vector<NamedRange> InstallerRanges(const Bytes& image) {
    PayloadLayout layout;
    EXPECT_EQ(CheckPayloadImage(image.data(), static_cast<uint32_t>(image.size()), &layout), PayloadKind::Installer);
    std::vector<size_t> separators = SeparatorOffsets(image);
    std::vector<NamedRange> ranges = {{"the stub", 0, separators[0]}};
    const char* segments[] = {"the decompressor segment", "the raw segment"};
    for (size_t i = 0; i < separators.size(); ++i) {
        size_t start = separators[i] + kSeparatorLength;
        size_t end = i + 1 < separators.size() ? separators[i + 1] : image.size();
        ranges.push_back({"separator " + std::to_string(i + 1), separators[i], kSeparatorLength});
        ranges.push_back({i < 2 ? segments[i] : "compressed segment " + std::to_string(i - 1), start, end - start});
    }
    return ranges;
}

// The stub is running while it checks itself, so its flips go where the
// program never looks (a byte of the DOS header, the padding after the
// code section, the padding at the image's end): only the check can see them.
std::vector<size_t> StubFlipOffsets(const Bytes& image) {
    size_t peHeader = image[0x3C] | image[0x3D] << 8;
    size_t firstSection = peHeader + 24 + (image[peHeader + 20] | image[peHeader + 21] << 8);
    auto field = [&](size_t at) { return image[at] | image[at + 1] << 8 | image[at + 2] << 16 | image[at + 3] << 24; };
    size_t codeEnd = field(firstSection + 20) + field(firstSection + 8);  // raw start + virtual size
    StubHeaders headers;
    ReadStubHeaders(image.data(), static_cast<uint32_t>(image.size()), &headers);
    return {2, codeEnd, headers.imageEnd - 1};
}

// Rewrites the record of a changed image as a faulty packer would have: the
// check then has only the shape itself to go by.
Bytes Rerecorded(Bytes image, uint32_t elementCount) {
    PayloadLayout layout;
    EXPECT_TRUE(ComputeIntegrityRecord(image.data(), static_cast<uint32_t>(image.size()), elementCount, &layout));
    WriteIntegrityRecord(&layout.record, image.data() + layout.recordStart);
    return image;
}

struct DamageCase {
    std::string name;
    Bytes image;
    // A program image cut short is refused by the system itself: it never
    // starts, so it cannot show a message either.
    bool systemRefuses = false;
};

std::vector<DamageCase> DamageCases(const Bytes& good) {
    std::vector<DamageCase> cases;
    const std::vector<NamedRange> ranges = InstallerRanges(good);
    for (const NamedRange& range : ranges) {
        std::vector<size_t> flips = {range.start, range.start + range.length / 2, range.start + range.length - 1};
        if (range.start == 0) flips = StubFlipOffsets(good);
        const char* where[] = {"start", "middle", "end"};
        for (int i = 0; i < 3; ++i) {
            Bytes image = good;
            image[flips[i]] ^= 0x40;
            cases.push_back({std::string("a flipped byte at the ") + where[i] + " of " + range.name, image});
        }
        cases.push_back({"cut inside " + range.name, Bytes(good.begin(), good.begin() + range.start + range.length / 2),
                         range.start == 0});
    }

    // One compressed segment more or fewer than the packer wrote (it writes
    // 5 or 11 elements only), with a record that agrees.
    PayloadLayout layout;
    CheckPayloadImage(good.data(), static_cast<uint32_t>(good.size()), &layout);
    const uint32_t elements = layout.record.elementCount;
    const NamedRange& lastSegment = ranges.back();
    Bytes more = good;
    more.insert(more.end(), good.begin() + lastSegment.start - kSeparatorLength, good.end());
    cases.push_back({std::to_string(elements + 1) + " elements", Rerecorded(more, elements + 1)});
    Bytes fewer(good.begin(), good.begin() + lastSegment.start - kSeparatorLength);
    cases.push_back({std::to_string(elements - 1) + " elements", Rerecorded(fewer, elements - 1)});

    // The decompressor loses the last byte of its entry jump; the record
    // would agree with everything else.
    Bytes shortened = good;
    size_t codeEnd = layout.decompressorCode.start + DECOMPRESSOR_ENTRY_OFFSET + DECOMPRESSOR_ENTRY_JUMP_SIZE;
    shortened.erase(shortened.begin() + codeEnd - 1, shortened.begin() + layout.recordStart);
    IntegrityRecord record = layout.record;
    record.decompressorCrc32 = Crc32(shortened.data() + layout.decompressorCode.start, codeEnd - 1 - layout.decompressorCode.start);
    record.payloadEnd = static_cast<uint32_t>(shortened.size());
    WriteIntegrityRecord(&record, shortened.data() + codeEnd - 1);
    cases.push_back({"a decompressor cut inside its entry jump", shortened});

    Bytes appended = good;
    appended.push_back(0);
    cases.push_back({"one byte appended", appended});
    return cases;
}

size_t FilesIn(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    size_t count = 0;
    do {
        std::string name = found.cFileName;
        if (name != "." && name != "..") ++count;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}

// Nothing of the product anywhere: no folder, no key, no uninstall entry.
void ExpectNothingInstalled(const std::string& caseName) {
    EXPECT_FALSE(DirectoryExists("C:\\Program Files\\TarnixFTP")) << caseName;
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, "Software\\Quenmoor")) << caseName;
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE,
                                   "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TarnixFTP"))
        << caseName;
}

// Every piece and every separator of the real installer, damaged at its
// start, middle and end and cut inside: each run shows the damage message,
// ends, and leaves nothing behind.
// One damaged copy, started in a folder of its own.
struct DamageRun {
    const DamageCase* damage;
    std::string folder;
    StartedProcess started;
};

// Answers the run's message box and waits for its end; true when the
// damage message was shown. Checks that nothing was written.
bool FinishDamageRun(DamageRun& run) {
    const std::string& name = run.damage->name;
    HWND box = WaitForMessageBox("Setup", run.started.id, 30000);
    EXPECT_NE(box, nullptr) << name << ": no damage message";
    if (box) {
        EXPECT_EQ(MessageBoxText(box), "This installer is damaged. Please download it again.") << name;
        SendCommand(box, IDOK);
    }
    EXPECT_TRUE(WaitForProcessEnd(run.started, 30000)) << name << ": still running";
    EndProcess(run.started);
    ExpectNothingInstalled(name);
    EXPECT_EQ(FilesIn(run.folder), 1u) << name << ": wrote beside itself";
    return box != nullptr;
}

// Every piece and every separator of the real installer, damaged at its
// start, middle and end and cut inside: each run shows the damage message,
// ends, and leaves nothing behind. A few copies run at once, each waited
// for by its own process id.
TEST(Payload, EveryDamagedSetupShowsTheDamageMessageAndWritesNothing) {
    const Bytes good = ReadFileBytes(BuildFile("dist\\Setup.exe"));
    ASSERT_FALSE(good.empty());
    const std::vector<DamageCase> cases = DamageCases(good);
    const std::string root = MakeScratchDirectory("damaged-setup");
    const size_t kAtOnce = 6;
    int refused = 0, refusedBySystem = 0;
    for (size_t first = 0; first < cases.size(); first += kAtOnce) {
        std::vector<DamageRun> runs;
        for (size_t i = first; i < cases.size() && i < first + kAtOnce; ++i) {
            DamageRun run{&cases[i], root + "case" + std::to_string(i) + "\\", {}};
            CreateDirectoryA(run.folder.c_str(), nullptr);
            ASSERT_TRUE(WriteFileBytes(run.folder + "Setup.exe", cases[i].image)) << cases[i].name;
            run.started = StartProgram("\"" + run.folder + "Setup.exe\"", run.folder);
            if (cases[i].systemRefuses) {
                EXPECT_EQ(run.started.process, nullptr) << cases[i].name << ": started";
                EndProcess(run.started);
                ++refusedBySystem;
                continue;
            }
            EXPECT_NE(run.started.process, nullptr) << cases[i].name << ": did not start";
            if (run.started.process) runs.push_back(run);
        }
        for (DamageRun& run : runs)
            if (FinishDamageRun(run)) ++refused;
    }
    ExpectNothingInstalled("after every case");
    std::printf("[ damage   ] %zu damaged installers: %d refused with the damage message, %d not started by the "
                "system, nothing written by any\n",
                cases.size(), refused, refusedBySystem);
}
}  // namespace
