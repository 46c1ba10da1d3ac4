// The stub's resources as Windows reads them back from the built file.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/wine/driver/test_environment.h"

namespace {
std::vector<BYTE> VersionBlock(const std::string& path) {
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    std::vector<BYTE> block(size);
    if (size == 0 || !GetFileVersionInfoA(path.c_str(), 0, size, block.data())) block.clear();
    return block;
}

std::string StringValue(std::vector<BYTE>& block, const std::string& name) {
    std::string query = "\\StringFileInfo\\040904b0\\" + name;
    char* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length)) return "<missing>";
    return std::string(value);
}
}  // namespace

TEST(VersionResource, StringsReadBackAsShipped) {
    std::vector<BYTE> block = VersionBlock(BuildFile("Setup.exe"));
    ASSERT_FALSE(block.empty());
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"FileVersion", "1, 0, 0, 1"},
        {"ProductVersion", "1, 0, 0, 1"},
        {"InternalName", "Setup"},
        {"OriginalFilename", "Setup.exe / Uninstall.exe"},
        {"FileDescription", "TarnixFTP Installer/Uninstaller"},
        {"ProductName", "TarnixFTP Installer/Uninstaller"},
    };
    for (const auto& entry : cases) EXPECT_EQ(StringValue(block, entry.name), entry.expected) << entry.name;
}

TEST(VersionResource, FixedVersionIsOneZeroZeroOne) {
    std::vector<BYTE> block = VersionBlock(BuildFile("Setup.exe"));
    ASSERT_FALSE(block.empty());
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 1));
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(1, 0));
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(0, 1));
    EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(1, 0));
}

TEST(FrameResource, MenuIconAndTitleUnderId128) {
    HMODULE stub = LoadLibraryExA(BuildFile("Setup.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(stub, nullptr);

    char title[64] = {};
    EXPECT_GT(LoadStringA(stub, 128, title, sizeof(title)), 0);
    EXPECT_STREQ(title, "TarnixFTP Setup");

    HMENU menu = LoadMenuA(stub, MAKEINTRESOURCEA(128));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 1);
    EXPECT_EQ(GetMenuItemID(menu, 0), 65535u);
    char item[16] = {};
    GetMenuStringA(menu, 0, item, sizeof(item), MF_BYPOSITION);
    EXPECT_STREQ(item, "d");
    DestroyMenu(menu);

    EXPECT_NE(FindResourceA(stub, MAKEINTRESOURCEA(128), MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */), nullptr);
    FreeLibrary(stub);
}
