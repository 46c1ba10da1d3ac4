#include "install/platform_kind.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(PlatformKind, Table) {
    const struct {
        const char* system;
        uint32_t major, minor, platform;
        int kind;
    } cases[] = {
        {"Windows 95", 4, 0, 1, 1},
        {"Windows 98", 4, 10, 1, 2},
        {"Windows Me", 4, 90, 1, 2},
        {"Windows NT 4", 4, 0, 2, 4},
        {"Windows 2000", 5, 0, 2, 3},
        {"Windows XP", 5, 1, 2, 3},
        {"major 5 wins over the 9x platform", 5, 0, 1, 3},
        {"Windows 7", 6, 1, 2, 4},
        {"Windows 10", 10, 0, 2, 4},
        {"Win32s", 3, 10, 0, 5},
        {"unknown platform", 4, 0, 3, 5},
    };
    for (const auto& c : cases) EXPECT_EQ(PlatformKindFromVersion(c.major, c.minor, c.platform), c.kind) << c.system;
}

// The two string values' byte counts on every platform kind: the Windows 95
// and 98 kinds count the terminating NUL, all others do not.
TEST(PlatformKind, StringValueByteCounts) {
    const struct {
        const char* value;
        const char* text;
        uint32_t counts[5];  // kinds 1 to 5
    } cases[] = {
        {"DisplayName", "Tarnix FTP", {11, 11, 10, 10, 10}},
        {"UninstallString, the default folder", "C:\\Program Files\\TarnixFTP\\Uninstall.exe", {41, 41, 40, 40, 40}},
        {"UninstallString, an empty folder", "\\Uninstall.exe", {15, 15, 14, 14, 14}},
        {"an empty text", "", {1, 1, 0, 0, 0}},
    };
    for (const auto& c : cases)
        for (int kind = 1; kind <= 5; ++kind)
            EXPECT_EQ(StringValueByteCount(static_cast<uint32_t>(std::strlen(c.text)), kind), c.counts[kind - 1])
                << c.value << " on kind " << kind;
}
