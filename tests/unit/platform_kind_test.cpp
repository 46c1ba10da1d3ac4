#include "install/platform_kind.h"

#include <gtest/gtest.h>

TEST(PlatformKind, Table) {
    const struct {
        const char* system;
        uint32_t major, minor, platform;
        int kind;
        uint32_t extra;
    } cases[] = {
        {"Windows 95", 4, 0, 1, 1, 1},
        {"Windows 98", 4, 10, 1, 2, 1},
        {"Windows Me", 4, 90, 1, 2, 1},
        {"Windows NT 4", 4, 0, 2, 4, 0},
        {"Windows 2000", 5, 0, 2, 3, 0},
        {"Windows XP", 5, 1, 2, 3, 0},
        {"major 5 wins over the 9x platform", 5, 0, 1, 3, 0},
        {"Windows 7", 6, 1, 2, 4, 0},
        {"Windows 10", 10, 0, 2, 4, 0},
        {"Win32s", 3, 10, 0, 5, 0},
        {"unknown platform", 4, 0, 3, 5, 0},
    };
    for (const auto& c : cases) {
        int kind = PlatformKindFromVersion(c.major, c.minor, c.platform);
        EXPECT_EQ(kind, c.kind) << c.system;
        EXPECT_EQ(ExtraStringByteCount(kind), c.extra) << c.system;
    }
}

TEST(PlatformKind, StringCountsForTheDefaultFolder) {
    // "Tarnix FTP" is 10 bytes, "C:\Program Files\TarnixFTP\Uninstall.exe" 40.
    EXPECT_EQ(10 + ExtraStringByteCount(PlatformKindFromVersion(4, 10, 1)), 11u);
    EXPECT_EQ(40 + ExtraStringByteCount(PlatformKindFromVersion(4, 10, 1)), 41u);
    EXPECT_EQ(10 + ExtraStringByteCount(PlatformKindFromVersion(5, 1, 2)), 10u);
    EXPECT_EQ(40 + ExtraStringByteCount(PlatformKindFromVersion(5, 1, 2)), 40u);
}
