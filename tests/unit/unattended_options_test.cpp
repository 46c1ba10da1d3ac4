#include "core/unattended_options.h"

#include <gtest/gtest.h>

namespace {
TEST(UnattendedOptions, AsAdministratorsScriptThem) {
    const struct {
        const char* commandLine;
        bool unattended;
        bool malformed;
        bool folderGiven;
        const char* folder;
    } cases[] = {
        {"\"C:\\Downloads\\Setup.exe\"", false, false, false, ""},
        {"Setup.exe", false, false, false, ""},
        {"\"C:\\Downloads\\Setup.exe\" /S", true, false, false, ""},
        {"Setup.exe /S", true, false, false, ""},
        {"Setup.exe   /s  ", true, false, false, ""},
        {"Setup.exe\t/S", true, false, false, ""},
        {"\"C:\\a b\\Setup.exe\" /S /D=C:\\Program Files\\Tarnix FTP", true, false, true, "C:\\Program Files\\Tarnix FTP"},
        {"Setup.exe /S /d=D:\\Apps", true, false, true, "D:\\Apps"},
        {"Setup.exe /S /D=", true, false, true, ""},
        // Quotes, which the convention does not take but scripts add.
        {"Setup.exe /S /D=\"C:\\Program Files\\Tarnix FTP\"", true, false, true, "C:\\Program Files\\Tarnix FTP"},
        {"Setup.exe /S /D=\"C:\\x\"  ", true, false, true, "C:\\x"},
        {"Setup.exe /S /D=\"C:\\x", true, false, true, "\"C:\\x"},
        // The folder is the rest of the line, whatever it holds.
        {"Setup.exe /S /D=C:\\x /S", true, false, true, "C:\\x /S"},
        {"Setup.exe /S /DIR=C:\\x", true, true, false, ""},
        {"Setup.exe /S /X", true, true, false, ""},
        {"Setup.exe /S C:\\x", true, true, false, ""},
        // "/S" must come first and stand alone.
        {"Setup.exe /D=C:\\x /S", false, false, false, ""},
        {"Setup.exe /Silent", false, false, false, ""},
        {"Setup.exe /SD=C:\\x", false, false, false, ""},
        {"Setup.exe x /S", false, false, false, ""},
        {"\"C:\\Setup.exe /S", false, false, false, ""},
        {"", false, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine);
        UnattendedOptions options = ParseUnattendedOptions(c.commandLine);
        EXPECT_EQ(options.unattended, c.unattended);
        EXPECT_EQ(options.malformed, c.malformed);
        EXPECT_EQ(options.folderGiven, c.folderGiven);
        EXPECT_STREQ(static_cast<const char*>(options.folder), c.folder);
    }
}
}  // namespace
