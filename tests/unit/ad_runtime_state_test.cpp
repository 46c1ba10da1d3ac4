#include "install/ad_runtime_state.h"

#include <gtest/gtest.h>

namespace {
// Version a.b.c.d as the fixed version information holds it.
uint64_t Version(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    return FileVersionValue((static_cast<uint32_t>(a) << 16) | b, (static_cast<uint32_t>(c) << 16) | d);
}
}  // namespace

TEST(AdRuntimeState, FileVersionValueKeepsVersionOrder) {
    EXPECT_EQ(Version(0, 0, 0, 0), 0u);
    EXPECT_EQ(Version(2, 10, 0, 3), 0x0002000A00000003ull);
    EXPECT_EQ(Version(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF), 0xFFFFFFFFFFFFFFFFull);
    // The high half decides before the low half does.
    EXPECT_GT(Version(2, 10, 0, 3), Version(2, 9, 0, 700));
    EXPECT_GT(Version(1, 0, 0, 0), Version(0, 65535, 65535, 65535));
}

TEST(AdRuntimeState, Comparison) {
    const struct {
        const char* name;
        uint64_t payloadCopy, installed;
        AdRuntimeState state;
    } cases[] = {
        {"equal", Version(2, 10, 0, 3), Version(2, 10, 0, 3), kAdRuntimeSameInstalled},
        {"payload newer in the high half", Version(2, 10, 0, 3), Version(2, 9, 0, 700), kAdRuntimeOlderInstalled},
        {"payload older in the high half", Version(2, 9, 0, 700), Version(2, 10, 0, 3), kAdRuntimeNewerInstalled},
        {"payload newer in the low half only", Version(2, 10, 0, 4), Version(2, 10, 0, 3), kAdRuntimeOlderInstalled},
        {"payload older in the low half only", Version(2, 10, 0, 3), Version(2, 10, 1, 0), kAdRuntimeNewerInstalled},
        {"payload copy unreadable", 0, Version(0, 0, 0, 1), kAdRuntimeNewerInstalled},
        {"both without a version", 0, 0, kAdRuntimeSameInstalled},
        {"installed major of 32768 or more is newer", Version(2, 10, 0, 3), Version(0x8000, 0, 0, 0),
         kAdRuntimeNewerInstalled},
        {"payload major of 32768 or more is newer", Version(0x8000, 0, 0, 0), Version(2, 10, 0, 3),
         kAdRuntimeOlderInstalled},
    };
    for (const auto& c : cases) EXPECT_EQ(CompareAdRuntimeVersions(c.payloadCopy, c.installed), c.state) << c.name;
}

TEST(AdRuntimeState, WhatEachResultDeploys) {
    const struct {
        int state;
        bool deployed, replaced;
    } cases[] = {
        {kAdRuntimeAbsent, true, false},          {kAdRuntimeOlderInstalled, true, true},
        {kAdRuntimeNewerInstalled, false, false}, {kAdRuntimeSameInstalled, false, false},
        {kAdRuntimeNotCarried, false, false},     {-1, false, false},
        {5, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AdRuntimeIsDeployed(c.state), c.deployed) << c.state;
        EXPECT_EQ(AdRuntimeIsReplaced(c.state), c.replaced) << c.state;
    }
}
