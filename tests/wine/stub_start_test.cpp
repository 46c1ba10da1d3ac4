// Which run the program takes, seen from outside: the bare stub is the
// uninstaller, a packed installer is not.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include "tests/wine/driver/process.h"
#include "tests/wine/driver/test_environment.h"
#include "tests/wine/driver/windows.h"
#include "tests/wine/driver/wizard.h"

// No leaves everything as it is, which scripts read from exit code 1.
TEST(StubStart, BareStubTakesTheUninstallRunAndEndsOnNo) {
    StartedProcess started = StartProgram("\"" + BuildFile("Setup.exe") + "\"");
    HWND confirm = WaitForMessageBox("Are you sure?", started.id, 30000);
    ASSERT_NE(confirm, nullptr);
    SendCommand(confirm, IDNO);
    DWORD exitCode = 0xDEAD;
    EXPECT_TRUE(WaitForProcessEnd(started, 30000, &exitCode));
    EXPECT_EQ(exitCode, 1u);
    EndProcess(started);
}

TEST(StubStart, PackedInstallerTakesTheInstallRun) {
    StartedProcess started = StartProgram("\"" + BuildFile("dist\\Setup.exe") + "\"");
    HWND sheet = WaitForWizardSheet(started.id, 30000);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(WaitForMessageBox("Are you sure?", started.id, 0), nullptr);
    PressWizardButton(sheet, PSBTN_CANCEL);
    DWORD exitCode = 0xDEAD;
    EXPECT_TRUE(WaitForProcessEnd(started, 30000, &exitCode));
    EXPECT_EQ(exitCode, 0u);
    EndProcess(started);
}
