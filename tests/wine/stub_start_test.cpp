// The bare stub under Wine: it starts, takes a run and ends by itself.
#include <gtest/gtest.h>

#include "tests/wine/driver/process.h"
#include "tests/wine/driver/test_environment.h"

namespace {
DWORD RunToEnd(const std::string& commandLine) {
    StartedProcess started = StartProgram(commandLine);
    EXPECT_NE(started.process, nullptr) << commandLine;
    DWORD exitCode = 0xDEAD;
    EXPECT_TRUE(WaitForProcessEnd(started, 30000, &exitCode)) << commandLine;
    EndProcess(started);
    return exitCode;
}
}  // namespace

TEST(StubStart, StartsAndEndsWithExitCodeZero) {
    EXPECT_EQ(RunToEnd("\"" + BuildFile("Setup.exe") + "\""), 0u);
}
