// Writes a small seed corpus for each fuzz target, so that a short run
// starts from inputs the program really meets instead of from nothing:
//
//   fuzz_seeds FOLDER [FILE...]
//
// makes FOLDER/<target>/ for every target: installers as the packer makes
// them (bare, five and eleven elements, signed), segments (with and without
// the x86 filter, as the loader hands them over and as raw streams) of
// small made-up elements and of the start of each FILE, command lines of
// every run, and installation records.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "codec/payload_format.h"
#include "codec/segment_encoder.h"
#include "core/install_record.h"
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
// hands it over, even for a raw stream behind a header it makes up from
// bytes 1 to 3. The elements' sizes are multiples of 4 so that the made-up
// header can state them exactly.
bool SegmentSeeds(const std::string& folder, const std::vector<std::string>& files) {
    struct Element {
        std::string name;
        Bytes data;
        bool x86;
    };
    std::vector<Element> elements = {
        {"text", test_installer::Text("TarnixFTP connects to ftp.example.org. ", 4000), false},
        {"empty", {}, false},
        {"stub", test_installer::FakeStub(), true},
        {"calls", Bytes(600, 0xE8), true},
    };
    // Real files give the decoder real work: the first 16 KB of each.
    for (const std::string& path : files) {
        Bytes data = ReadFile(path);
        data.resize(std::min<size_t>(data.size(), 16384) & ~size_t(3));
        elements.push_back({path.substr(path.find_last_of('/') + 1), data, LooksLikeExecutable(data)});
    }
    for (const Element& element : elements) {
        Bytes segment = EncodeSegment(element.data, element.x86).segment;
        Bytes whole = {1};
        whole.insert(whole.end(), segment.begin(), segment.end());
        SegmentHeader header;
        ReadSegmentHeader(segment.data(), &header);
        uint32_t size = header.uncompressedLength;  // a multiple of 4, as the target reads it
        Bytes raw = {static_cast<uint8_t>(element.x86 ? 2 : 0), header.lzmaProperties, static_cast<uint8_t>(size >> 10),
                     static_cast<uint8_t>((size & 1023) >> 2)};
        raw.insert(raw.end(), segment.begin() + kSegmentHeaderSize, segment.end());
        if (!Write(folder, "segment_" + element.name, whole) || !Write(folder, "stream_" + element.name, raw))
            return false;
    }
    return true;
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
