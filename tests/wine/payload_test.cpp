// The payload loader under Wine, through the real file and the real
// decompressor segment: what a packed installer holds, and how a damaged one
// is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/wine/driver/files.h"
#include "tests/wine/driver/process.h"
#include "tests/wine/driver/registry.h"
#include "tests/wine/driver/test_environment.h"
#include "tests/wine/driver/windows.h"

namespace {
using Bytes = std::vector<unsigned char>;
const DWORD kDamaged = 1000;

DWORD RunProbe(const std::string& probe, const std::string& outputFolder) {
    StartedProcess started = StartProgram("\"" + probe + "\" " + outputFolder);
    DWORD exitCode = 0;
    EXPECT_TRUE(WaitForProcessEnd(started, 30000, &exitCode));
    EndProcess(started);
    return exitCode;
}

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
    ASSERT_EQ(RunProbe(BuildFile("dist\\PayloadProbe.exe"), out), 5u);
    const std::string inputs[] = {BuildFile("PayloadProbe.exe"), BuildFile("TarnixFTP.exe"),
                                  SourceFile("sample\\VO3Zevade.txt"), SourceFile("sample\\EULA.txt"),
                                  SourceFile("sample\\WhatsNew.htm")};
    for (int i = 0; i < 5; ++i) {
        bool found = false;
        Bytes expected = ReadFileBytes(inputs[i], &found);
        ASSERT_TRUE(found) << inputs[i];
        EXPECT_TRUE(ReadFileBytes(out + "element0" + std::to_string(i) + ".bin") == expected) << "element " << i;
    }
}

TEST(Payload, BareStubIsOneElement) {
    std::string out = MakeScratchDirectory("probe-bare");
    ASSERT_EQ(RunProbe(BuildFile("PayloadProbe.exe"), out), 1u);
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
        EXPECT_EQ(RunProbe(probe, folder), kDamaged) << cases[i].name;
    }
}

TEST(Payload, DamagedSetupShowsTheDamageMessageAndWritesNothing) {
    Bytes image = ReadFileBytes(BuildFile("dist\\Setup.exe"));
    ASSERT_FALSE(image.empty());
    image[image.size() - 30] ^= 0x04;
    std::string folder = MakeScratchDirectory("damaged-setup");
    ASSERT_TRUE(WriteFileBytes(folder + "Setup.exe", image));

    StartedProcess started = StartProgram("\"" + folder + "Setup.exe\"", folder);
    HWND box = WaitForMessageBox("Setup", started.id, 30000);
    ASSERT_NE(box, nullptr) << "no damage message";
    EXPECT_EQ(MessageBoxText(box), "This installer is damaged. Please download it again.");
    SendCommand(box, IDOK);
    DWORD exitCode = 0;
    EXPECT_TRUE(WaitForProcessEnd(started, 30000, &exitCode));
    EndProcess(started);

    EXPECT_FALSE(DirectoryExists("C:\\Program Files\\TarnixFTP"));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, "Software\\Quenmoor"));
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TarnixFTP"));
}
}  // namespace
