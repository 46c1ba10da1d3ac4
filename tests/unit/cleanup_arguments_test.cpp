// The cleanup copy reading back the command line the uninstaller composed.
#include <gtest/gtest.h>

#include <string>

#include "uninstall/removal_plan.h"

namespace {
std::string S(const CString& text) { return static_cast<const char*>(text); }

TEST(ReadCleanupCommandLine, GivesBackWhatWasComposed) {
    const struct {
        const char* copy;
        long handle;
        const char* uninstaller;
    } cases[] = {
        {"C:\\TEMP\\Del1A.tmp", 124, "C:\\Program Files\\TarnixFTP\\Uninstall.exe"},
        {"C:\\Documents and Settings\\Jo\\Local Settings\\Temp\\Del2.tmp", 8, "C:\\T\\Uninstall.exe"},
        {"C:\\T\\Del3.tmp", 2147483647, "\\\\server\\share\\Tarnix FTP\\Uninstall.exe"},
    };
    for (const auto& c : cases) {
        for (const char* extra : {"", " /S", " /s", " /S more"}) {
            const std::string line = S(CleanupCommandLine(c.copy, c.handle, c.uninstaller)) + extra;
            const CleanupArguments arguments = ReadCleanupCommandLine(line.c_str());
            EXPECT_EQ(arguments.processHandle, c.handle) << line;
            EXPECT_EQ(S(arguments.uninstallerPath), c.uninstaller) << line;
            EXPECT_EQ(arguments.quiet, *extra != 0) << line;
        }
    }
}

TEST(ReadCleanupCommandLine, AnythingButDigitsIsNoHandle) {
    const struct {
        const char* line;
        long handle;
        const char* uninstaller;
        bool quiet;
    } cases[] = {
        {"\"C:\\Setup.exe\" /x \"quoted argument\"", 0, "quoted argument", false},
        {"\"C:\\D.tmp\" 0 \"C:\\T\\Uninstall.exe\"", 0, "C:\\T\\Uninstall.exe", false},
        {"\"C:\\D.tmp\" -1 \"C:\\T\\Uninstall.exe\"", 0, "C:\\T\\Uninstall.exe", false},
        {"\"C:\\D.tmp\" +12 \"C:\\T\\Uninstall.exe\"", 0, "C:\\T\\Uninstall.exe", false},
        {"\"C:\\D.tmp\" 12 34 \"C:\\T\\Uninstall.exe\"", 0, "C:\\T\\Uninstall.exe", false},
        {"\"C:\\D.tmp\" \"C:\\T\\Uninstall.exe\" /S", 0, "C:\\T\\Uninstall.exe", true},
        {"\"C:\\D.tmp\" 12 \"C:\\T\\Uninstall.exe\" /Sx", 12, "C:\\T\\Uninstall.exe", false},
        {"\"C:\\D.tmp\" 12 \"C:\\T\\Uninstall.exe\" /", 12, "C:\\T\\Uninstall.exe", false},
        {"\"C:\\D.tmp\" 12 \"C:\\T\\Uninstall.exe\"/S", 12, "C:\\T\\Uninstall.exe", false},
        {"\"C:\\D.tmp\" 12 \"unclosed", 0, "", false},
        {"C:\\D.tmp", 0, "", false},
        {"", 0, "", false},
    };
    for (const auto& c : cases) {
        const CleanupArguments arguments = ReadCleanupCommandLine(c.line);
        EXPECT_EQ(arguments.processHandle, c.handle) << c.line;
        EXPECT_EQ(S(arguments.uninstallerPath), c.uninstaller) << c.line;
        EXPECT_EQ(arguments.quiet, c.quiet) << c.line;
    }
}
}  // namespace
