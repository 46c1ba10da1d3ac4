#include "install/folder_levels.h"

#include <gtest/gtest.h>

#include "core/lead_byte_native.h"

#include <cstring>
#include <string>
#include <vector>

namespace {
std::vector<std::string> Levels(const char* folder) {
    std::vector<std::string> levels;
    ForEachFolderLevel(folder, std::strlen(folder), [&](size_t length) { levels.emplace_back(folder, length); });
    return levels;
}

TEST(FolderLevels, Table) {
    const struct {
        const char* folder;
        std::vector<std::string> levels;
    } cases[] = {
        {"C:\\Program Files\\TarnixFTP\\", {"C:\\Program Files", "C:\\Program Files\\TarnixFTP"}},
        {"C:\\a\\b\\c", {"C:\\a", "C:\\a\\b", "C:\\a\\b\\c"}},
        {"C:\\", {}},
        {"C:", {}},
        {"\\", {}},
        {"", {}},
        {"\\Apps\\Tarnix\\", {"\\Apps", "\\Apps\\Tarnix"}},
        {"\\\\server\\share\\Tarnix\\", {"\\\\server\\share\\Tarnix"}},
        {"\\\\server\\share", {}},
        {"relative\\dir\\", {"relative", "relative\\dir"}},
        {"C:\\a\\\\b\\", {"C:\\a", "C:\\a\\\\b"}},
        {"C:/Program Files/TarnixFTP/", {"C:/Program Files", "C:/Program Files/TarnixFTP"}},
        {"C:/a/b/\\", {"C:/a", "C:/a/b"}},  // with the backslash the engine appends
        {"C:\\a/b\\c", {"C:\\a", "C:\\a/b", "C:\\a/b\\c"}},
        {"C:/", {}},
        {"/Apps/Tarnix", {"/Apps", "/Apps/Tarnix"}},
        {"//server/share/Tarnix/", {"//server/share/Tarnix"}},
        {"\\\\server/share\\Tarnix", {"\\\\server/share\\Tarnix"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Levels(c.folder), c.levels) << c.folder;
}
// A two-byte character ending in 0x5C (a backslash's value) is one name's
// end only where a real backslash follows it.
TEST(FolderLevels, DoubleByteCharactersAreNeverSplit) {
    SimulateDoubleByteCodePage(true);
    const std::string table = "\x95\x5C";
    const std::string folder = "C:\\" + table + "\\x\\";
    EXPECT_EQ(Levels(folder.c_str()), (std::vector<std::string>{"C:\\" + table, "C:\\" + table + "\\x"}));
    const std::string share = "\\\\s" + table + "\\share\\y";
    EXPECT_EQ(Levels(share.c_str()), (std::vector<std::string>{share}));
    SimulateDoubleByteCodePage(false);
}
}  // namespace
