// Checks on the built stub as a file: what Windows will load and what the
// payload scan will see in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "payload/payload_scan.h"

namespace {
using Bytes = std::vector<uint8_t>;

Bytes ReadStub() {
    std::ifstream in(STUB_PATH, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t U32(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; }
uint16_t U16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

// Maps a relative virtual address to a file offset through the section table.
size_t FileOffset(const Bytes& image, size_t peHeader, uint32_t rva) {
    size_t sections = peHeader + 24 + U16(image, peHeader + 20);
    for (uint16_t i = 0; i < U16(image, peHeader + 6); ++i) {
        size_t s = sections + i * 40;
        uint32_t virtualAddress = U32(image, s + 12), rawSize = U32(image, s + 16), rawOffset = U32(image, s + 20);
        if (rva >= virtualAddress && rva < virtualAddress + std::max(rawSize, U32(image, s + 8)))
            return rawOffset + (rva - virtualAddress);
    }
    return 0;
}

std::set<std::string> ImportedDlls(const Bytes& image, size_t peHeader) {
    std::set<std::string> names;
    uint32_t importRva = U32(image, peHeader + 24 + 104);  // data directory 1 of a PE32 optional header
    for (size_t d = FileOffset(image, peHeader, importRva); d && U32(image, d + 12); d += 20) {
        std::string name(reinterpret_cast<const char*>(&image[FileOffset(image, peHeader, U32(image, d + 12))]));
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        names.insert(name);
    }
    return names;
}

class StubImage : public ::testing::Test {
protected:
    void SetUp() override {
        image = ReadStub();
        ASSERT_GT(image.size(), 0x200u) << STUB_PATH;
        peHeader = U32(image, 0x3C);
        ASSERT_EQ(std::memcmp(&image[peHeader], "PE\0\0", 4), 0);
    }
    Bytes image;
    size_t peHeader = 0;
};

TEST_F(StubImage, IsA32BitWindowsGuiProgram) {
    EXPECT_EQ(U16(image, peHeader + 4), 0x14C);       // i386
    EXPECT_EQ(U16(image, peHeader + 24), 0x10B);      // PE32 optional header
    EXPECT_EQ(U16(image, peHeader + 24 + 68), 2);     // Windows GUI subsystem
}

TEST_F(StubImage, ImportsOnlySystemDlls) {
    const std::set<std::string> system = {"kernel32.dll", "user32.dll", "gdi32.dll",   "advapi32.dll",
                                          "shell32.dll",  "ole32.dll",  "comctl32.dll", "version.dll",
                                          "msvcrt.dll",   "comdlg32.dll"};
    std::set<std::string> imported = ImportedDlls(image, peHeader);
    EXPECT_FALSE(imported.empty());
    for (const std::string& dll : imported) EXPECT_TRUE(system.count(dll)) << dll << " is not a system DLL";
}

TEST_F(StubImage, HoldsNoPayloadSeparator) {
    EXPECT_EQ(FindSeparator(image.data(), 0, static_cast<uint32_t>(image.size())), kNoSeparator);
}
}  // namespace
