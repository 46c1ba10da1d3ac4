#include "core/folder_rule.h"

#include <gtest/gtest.h>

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
}  // namespace
