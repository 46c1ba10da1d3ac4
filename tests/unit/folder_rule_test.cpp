#include "core/folder_rule.h"

#include <gtest/gtest.h>

#include "core/folder_path.h"
#include "core/lead_byte_native.h"

#include <string>

namespace {
const char* const kWindowsFolders[] = {"C:\\WINDOWS", "C:\\WINDOWS\\system32", "C:\\PROGRA~2\\Win", ""};
const int kWindowsFolderCount = 4;

FolderRuleResult Apply(const std::string& typed) {
    return ApplyFolderRule(typed.c_str(), kWindowsFolders, kWindowsFolderCount);
}

const char* VerdictName(FolderVerdict verdict) {
    switch (verdict) {
        case FolderVerdict::Accepted: return "Accepted";
        case FolderVerdict::Empty: return "Empty";
        case FolderVerdict::Relative: return "Relative";
        case FolderVerdict::InvalidName: return "InvalidName";
        case FolderVerdict::DriveRoot: return "DriveRoot";
        case FolderVerdict::InsideWindows: return "InsideWindows";
        case FolderVerdict::TooLong: return "TooLong";
        case FolderVerdict::NoSuchDrive: return "NoSuchDrive";
        case FolderVerdict::NotAFolder: return "NotAFolder";
    }
    return "?";
}

TEST(FolderRule, AcceptedFoldersInTheFormTheProgramUses) {
    const struct {
        const char* typed;
        const char* folder;
    } cases[] = {
        {"C:\\Program Files\\TarnixFTP\\", "C:\\Program Files\\TarnixFTP\\"},
        {"C:\\Program Files\\TarnixFTP", "C:\\Program Files\\TarnixFTP\\"},
        {"d:\\apps\\tarnix", "d:\\apps\\tarnix\\"},
        {"C:/Apps/Tarnix/", "C:\\Apps\\Tarnix\\"},
        {"C:\\Apps\\\\Tarnix\\\\", "C:\\Apps\\Tarnix\\"},
        // Windows drops trailing blanks and dots from a name it creates.
        {"C:\\Apps\\Tarnix. . ", "C:\\Apps\\Tarnix\\"},
        {"C:\\Apps. \\Tarnix\\ ", "C:\\Apps\\Tarnix\\"},
        {"C:\\Apps\\.\\Tarnix", "C:\\Apps\\Tarnix\\"},
        {"C:\\Apps\\Old\\..\\Tarnix", "C:\\Apps\\Tarnix\\"},
        {"C:\\..\\..\\Tarnix", "C:\\Tarnix\\"},
        {"C:\\ Leading blank", "C:\\ Leading blank\\"},
        {"C:\\with blanks\\Tarnix FTP", "C:\\with blanks\\Tarnix FTP\\"},
        {"\\\\server\\share\\Tarnix", "\\\\server\\share\\Tarnix\\"},
        {"//server/share/Tarnix", "\\\\server\\share\\Tarnix\\"},
        // Names that only begin like a device.
        {"C:\\Apps\\CONSOLE", "C:\\Apps\\CONSOLE\\"},
        {"C:\\Apps\\COM10", "C:\\Apps\\COM10\\"},
        {"C:\\Apps\\LPT", "C:\\Apps\\LPT\\"},
        // Beside the Windows folder, not inside it.
        {"C:\\WINDOWS2\\Tarnix", "C:\\WINDOWS2\\Tarnix\\"},
        {"C:\\Win\\Tarnix", "C:\\Win\\Tarnix\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        FolderRuleResult result = Apply(c.typed);
        EXPECT_STREQ(VerdictName(result.verdict), "Accepted");
        EXPECT_STREQ(static_cast<const char*>(result.folder), c.folder);
    }
}

TEST(FolderRule, RefusedFolders) {
    const struct {
        const char* typed;
        FolderVerdict verdict;
    } cases[] = {
        {"", FolderVerdict::Empty},
        {"   ", FolderVerdict::Empty},
        {"foo", FolderVerdict::Relative},
        {"..\\x", FolderVerdict::Relative},
        {"\\Tarnix", FolderVerdict::Relative},
        {"C:Tarnix", FolderVerdict::Relative},
        {"C:", FolderVerdict::Relative},
        {" C:\\Tarnix", FolderVerdict::Relative},
        {"1:\\Tarnix", FolderVerdict::Relative},
        {"\\\\server", FolderVerdict::Relative},
        {"\\\\server\\", FolderVerdict::Relative},
        {"\\\\\\share\\x", FolderVerdict::Relative},
        {"\\\\?\\C:\\Tarnix", FolderVerdict::Relative},
        {"\\\\.\\C:\\Tarnix", FolderVerdict::Relative},
        {"C:\\", FolderVerdict::DriveRoot},
        {"C:/", FolderVerdict::DriveRoot},
        {"C:\\\\", FolderVerdict::DriveRoot},
        {"C:\\. .", FolderVerdict::DriveRoot},
        {"C:\\Tarnix\\..", FolderVerdict::DriveRoot},
        {"\\\\server\\share", FolderVerdict::DriveRoot},
        {"\\\\server\\share\\", FolderVerdict::DriveRoot},
        {"C:\\WINDOWS", FolderVerdict::InsideWindows},
        {"c:\\windows\\", FolderVerdict::InsideWindows},
        {"C:\\Windows\\Tarnix", FolderVerdict::InsideWindows},
        {"C:\\WINDOWS\\SYSTEM32\\Tarnix", FolderVerdict::InsideWindows},
        {"C:\\Apps\\..\\Windows\\x", FolderVerdict::InsideWindows},
        {"C:\\Windows.\\x", FolderVerdict::InsideWindows},
        {"C:/windows/x", FolderVerdict::InsideWindows},
        {"C:\\progra~2\\win\\x", FolderVerdict::InsideWindows},
        {"C:\\Apps\\a|b", FolderVerdict::InvalidName},
        {"C:\\Apps\\a?", FolderVerdict::InvalidName},
        {"C:\\Apps\\a:b", FolderVerdict::InvalidName},
        {"C:\\Apps\\\"Tarnix\"", FolderVerdict::InvalidName},
        {"C:\\Apps\\...\\x", FolderVerdict::InvalidName},
        {"C:\\Apps\\tab\there", FolderVerdict::InvalidName},
        // Devices, whatever the case and the extension.
        {"C:\\Apps\\NUL", FolderVerdict::InvalidName},
        {"C:\\x\\con\\Tarnix", FolderVerdict::InvalidName},
        {"C:\\Apps\\Com1", FolderVerdict::InvalidName},
        {"C:\\Apps\\lpt9.txt", FolderVerdict::InvalidName},
        {"C:\\Apps\\aux. ", FolderVerdict::InvalidName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_STREQ(VerdictName(Apply(c.typed).verdict), VerdictName(c.verdict));
    }
}

// The longest folder still holds the product's longest file within
// MAX_PATH; one byte more does not.
TEST(FolderRule, LengthLimit) {
    std::string prefix = "C:\\";
    std::string longest = prefix + std::string(kLongestInstallFolder - prefix.size() - 1, 'x');
    FolderRuleResult result = Apply(longest);
    EXPECT_STREQ(VerdictName(result.verdict), "Accepted");
    EXPECT_EQ(result.folder.GetLength(), kLongestInstallFolder);
    EXPECT_LE(result.folder.GetLength() + kLongestProductFile, 259);
    EXPECT_STREQ(VerdictName(Apply(longest + "x").verdict), "TooLong");
    // Trailing blanks the rule drops do not count.
    EXPECT_STREQ(VerdictName(Apply(longest + "   ").verdict), "Accepted");
    // Many short names, and more text than any buffer of the program holds.
    std::string deep = prefix;
    for (int i = 0; i < 200; ++i) deep += "a\\";
    EXPECT_STREQ(VerdictName(Apply(deep).verdict), "TooLong");
    EXPECT_STREQ(VerdictName(Apply(prefix + std::string(5000, 'y')).verdict), "TooLong");
}

TEST(FolderRule, FullPaths) {
    const struct {
        const char* path;
        bool full;
    } cases[] = {
        {"C:\\", true},          {"C:\\WINDOWS\\Desktop", true}, {"\\\\server\\share", true},
        {"", false},             {"C:", false},                  {"Desktop", false},
        {"\\Desktop", false},    {"\\\\server", false},          {"\\\\?\\C:\\x", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsFullPath(c.path), c.full) << c.path;
}
// In a double-byte code page (here Shift-JIS's lead bytes) a character's
// second byte may be 0x5C, a backslash's value, or 0x7C, a bar's: neither
// ends a name nor is forbidden in it.
class DoubleByteFolderRule : public ::testing::Test {
protected:
    void SetUp() override { SimulateDoubleByteCodePage(true); }
    void TearDown() override { SimulateDoubleByteCodePage(false); }
};

TEST_F(DoubleByteFolderRule, SecondBytesAreNeverSeparatorsOrForbidden) {
    const std::string table = "\x95\x5C";   // a character ending in 0x5C
    const std::string bar = "\x83\x7C";     // a character ending in 0x7C
    const std::string dotted = "\x82\x2E";  // 0x2E, a dot's value, as a second byte
    const struct {
        std::string typed;
        const char* verdict;
        std::string folder;
    } cases[] = {
        {"C:\\" + table, "Accepted", "C:\\" + table + "\\"},
        {"C:\\" + table + "\\", "Accepted", "C:\\" + table + "\\"},
        {"C:\\Apps\\" + table + "\\x", "Accepted", "C:\\Apps\\" + table + "\\x\\"},
        {"C:\\a\\" + bar, "Accepted", "C:\\a\\" + bar + "\\"},
        {"C:\\a\\x" + dotted, "Accepted", "C:\\a\\x" + dotted + "\\"},
        {"C:\\a\\" + table + ". ", "Accepted", "C:\\a\\" + table + "\\"},
        {"C:\\WINDOWS\\" + table, "InsideWindows", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        FolderRuleResult result = Apply(c.typed);
        EXPECT_STREQ(VerdictName(result.verdict), c.verdict);
        if (!c.folder.empty()) EXPECT_EQ(std::string(static_cast<const char*>(result.folder)), c.folder);
    }
}

TEST_F(DoubleByteFolderRule, FolderPathsEndWhereTheirCharactersEnd) {
    const std::string table = "\x95\x5C";
    EXPECT_EQ(std::string(static_cast<const char*>(WithTrailingBackslash(("C:\\" + table).c_str()))),
              "C:\\" + table + "\\");
    EXPECT_EQ(std::string(static_cast<const char*>(WithTrailingBackslash(("C:\\" + table + "\\").c_str()))),
              "C:\\" + table + "\\");
    EXPECT_EQ(std::string(static_cast<const char*>(ProposedInstallFolder(("C:\\" + table).c_str()))),
              "C:\\" + table + "\\TarnixFTP");
}
}  // namespace
