// The framework's windows, dialogs and wizard, driven from outside the way a
// user would: FrameworkHost.exe runs each scenario and reports what its
// objects saw.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <string>

#include "tests/wine/driver/files.h"
#include "tests/wine/driver/process.h"
#include "tests/wine/driver/test_environment.h"
#include "tests/wine/driver/windows.h"
#include "tests/wine/driver/wizard.h"
#include "tests/wine/framework_host/framework_host_resource.h"

namespace {
// Milliseconds allowed for each wait in this file: the host's end, its windows and every WaitUntil
// condition.
const DWORD kDeadline = 20000;

// One run of FrameworkHost.exe, with the path of the report it writes and that FinishHost reads
// back.
struct Host {
    StartedProcess process;
    std::string report;
};

// Builds the command line as quoted program, scenario, quoted report path, then the option;
// StartHost("wizard", "ok") passes `wizard "<dir>report.txt" ok`. The report name is appended
// directly, so the scratch directory's path must already end in a separator.
Host StartHost(const std::string& scenario, const std::string& option = "") {
    Host host;
    host.report = MakeScratchDirectory("framework") + "report.txt";
    host.process = StartProgram("\"" + BuildFile("FrameworkHost.exe") + "\" " + scenario + " \"" + host.report +
                                "\" " + option);
    return host;
}

// Waits for the host to end and returns its report.
std::string FinishHost(Host& host) {
    // EXPECT rather than ASSERT, so the report is still read and returned when the host outlives
    // the deadline; EndProcess then runs on the process either way.
    EXPECT_TRUE(WaitForProcessEnd(host.process, kDeadline));
    EndProcess(host.process);
    std::vector<unsigned char> bytes = ReadFileBytes(host.report);
    return std::string(bytes.begin(), bytes.end());
}

// Looks the control up by id in the dialog and reads it through the window-handle overload.
std::string ControlText(HWND dialog, int id) { return ControlText(GetDlgItem(dialog, id)); }

// Returns the raw BM_GETCHECK answer, so callers compare it with BST_CHECKED or BST_UNCHECKED.
LRESULT Checked(HWND dialog, int id) { return SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0); }

// A hidden button counts as not enabled, so a wizard button that is enabled but not shown never
// satisfies a wait.
bool SheetButtonEnabled(HWND sheet, WizardButtonId id) {
    SheetButton button = SheetButtonState(sheet, id);
    return button.visible && button.enabled;
}

const WizardButtonId kBack = kWizardBack, kNext = kWizardNext, kFinish = kWizardFinish;
}  // namespace

TEST(FrameworkDialog, ExchangesEveryKindIntoTheControlsAndBackOnOk) {
    Host host = StartHost("exchange");
    HWND dialog = WaitForWindow("Exchange", "#32770", host.process.id, kDeadline);
    ASSERT_NE(dialog, nullptr);
    // Waits for the text first: the dialog can be found before its controls hold the scenario's
    // starting values.
    ASSERT_TRUE(WaitUntil([&] { return ControlText(dialog, IDC_TEXT) == "alpha"; }, kDeadline));
    EXPECT_EQ(Checked(dialog, IDC_CHECK), BST_CHECKED);
    EXPECT_EQ(Checked(dialog, IDC_RADIO_FIRST), BST_UNCHECKED);
    EXPECT_EQ(Checked(dialog, IDC_RADIO_THIRD), BST_CHECKED);
    EXPECT_EQ(Checked(dialog, IDC_AFTER_GROUP), BST_UNCHECKED);  // another group: untouched

    SetControlText(dialog, IDC_TEXT, "gamma delta");
    SendMessageA(GetDlgItem(dialog, IDC_CHECK), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageA(GetDlgItem(dialog, IDC_RADIO_THIRD), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageA(GetDlgItem(dialog, IDC_RADIO_SECOND), BM_SETCHECK, BST_CHECKED, 0);
    PressButton(dialog, IDOK);

    // "result 1" is IDOK. Radios are reported as a zero-based index within their group, so the
    // second button gives "radio 1".
    EXPECT_EQ(FinishHost(host), "result 1\ntext gamma delta\ncheck 0\nradio 1\n");
}

TEST(FrameworkDialog, CancelEndsWithoutSavingAndAnEmptyRadioGroupSavesMinusOne) {
    Host host = StartHost("exchange");
    HWND dialog = WaitForWindow("Exchange", "#32770", host.process.id, kDeadline);
    ASSERT_NE(dialog, nullptr);
    SetControlText(dialog, IDC_TEXT, "never saved");
    PressButton(dialog, IDCANCEL);
    // "result 2" is IDCANCEL. The starting values come back unchanged, and the third radio of the
    // group reads as index 2.
    EXPECT_EQ(FinishHost(host), "result 2\ntext alpha\ncheck 1\nradio 2\n");

    // A second run on the same Host. Once the only checked radio is cleared, the group has no
    // choice and OK saves -1.
    host = StartHost("exchange");
    dialog = WaitForWindow("Exchange", "#32770", host.process.id, kDeadline);
    ASSERT_NE(dialog, nullptr);
    SendMessageA(GetDlgItem(dialog, IDC_RADIO_THIRD), BM_SETCHECK, BST_UNCHECKED, 0);
    PressButton(dialog, IDOK);
    EXPECT_EQ(FinishHost(host), "result 1\ntext alpha\ncheck 1\nradio -1\n");
}

TEST(FrameworkWizard, BackNextFinishRunThePagesHandlers) {
    Host host = StartHost("wizard", "ok");
    HWND sheet = WaitForWizardSheet(host.process.id, kDeadline);
    ASSERT_NE(sheet, nullptr);
    // The first page shows Next but no Back. The sheet's buttons settle after the page activates,
    // so the test waits for them rather than reading them at once.
    ASSERT_TRUE(WaitUntil([&] { return SheetButtonEnabled(sheet, kNext); }, kDeadline));
    EXPECT_FALSE(SheetButtonEnabled(sheet, kBack));

    SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
    ASSERT_TRUE(WaitUntil([&] { return SheetButtonEnabled(sheet, kBack) && SheetButtonEnabled(sheet, kFinish); },
                          kDeadline));
    HWND second = CurrentWizardPage(sheet);
    EXPECT_EQ(ControlText(second, IDC_PAGE_TEXT), "beta");
    SetControlText(second, IDC_PAGE_TEXT, "kept across pages");

    SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_BACK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !SheetButtonEnabled(sheet, kBack) && SheetButtonEnabled(sheet, kNext); },
                          kDeadline));
    SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
    ASSERT_TRUE(WaitUntil([&] { return SheetButtonEnabled(sheet, kFinish); }, kDeadline));
    EXPECT_EQ(ControlText(CurrentWizardPage(sheet), IDC_PAGE_TEXT), "kept across pages");
    // The report is read only after the host ends, so the whole sequence is checked in one place.
    PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_FINISH, 0);

    std::string report = FinishHost(host);
    // Each move kills the active page before the next one is set active, and each page is visited
    // twice. Finish follows the last setactive with no killactive between them.
    EXPECT_NE(report.find("sheet initdialog\nsetactive 1\nkillactive 1\nsetactive 2\nkillactive 2\nsetactive 1\n"
                          "killactive 1\nsetactive 2\nfinish\n"),
              std::string::npos)
        << report;
    // Text typed on the second page survived the trip back to the first page and forward again,
    // and reached the report.
    EXPECT_NE(report.find("text kept across pages\nclass CHostSheet\n"), std::string::npos) << report;
}

TEST(FrameworkWizard, FinishAnswerDecidesWhetherTheWizardEnds) {
    struct Case {
        const char* mode;
        int finishesBeforeEnd;
    };
    // FALSE keeps the wizard open; TRUE and -1 both let it end.
    for (Case c : {Case{"keep-once", 2}, Case{"fail", 1}, Case{"ok", 1}}) {
        SCOPED_TRACE(c.mode);
        Host host = StartHost("wizard", c.mode);
        HWND sheet = WaitForWizardSheet(host.process.id, kDeadline);
        ASSERT_NE(sheet, nullptr);
        SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
        ASSERT_TRUE(WaitUntil([&] { return SheetButtonEnabled(sheet, kFinish); }, kDeadline));
        for (int press = 0; press < c.finishesBeforeEnd; ++press) {
            // Before every press the sheet must still exist. For keep-once, that shows the first
            // press kept it open.
            EXPECT_TRUE(IsWindow(sheet));
            SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_FINISH, 0);
        }
        std::string report = FinishHost(host);
        size_t finishes = 0;
        // Counts each "finish\n" by restarting the search one character past the last match.
        for (size_t at = report.find("finish\n"); at != std::string::npos; at = report.find("finish\n", at + 1))
            ++finishes;
        EXPECT_EQ(finishes, static_cast<size_t>(c.finishesBeforeEnd)) << report;
    }
}

TEST(FrameworkWizard, CancelEndsTheWizardWithoutFinishing) {
    Host host = StartHost("wizard", "ok");
    HWND sheet = WaitForWizardSheet(host.process.id, kDeadline);
    ASSERT_NE(sheet, nullptr);
    PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    std::string report = FinishHost(host);
    EXPECT_EQ(report.find("finish"), std::string::npos) << report;
    // Cancel reports "result 0" and no page ever sees finish.
    EXPECT_NE(report.find("result 0\n"), std::string::npos) << report;
}

TEST(FrameworkWizard, TheCloseBoxCancelsTheSheetThroughItsOwnProcedure) {
    // The sheet is subclassed by the framework; its own closing must still
    // run, which tells the pages the sheet was cancelled.
    Host host = StartHost("wizard", "ok");
    HWND sheet = WaitForWizardSheet(host.process.id, kDeadline);
    ASSERT_NE(sheet, nullptr);
    // Same message as the caption's close box, posted so the sheet handles it in its own loop.
    // "reset 1" shows the pages were told of the cancel.
    PostMessageA(sheet, WM_SYSCOMMAND, SC_CLOSE, 0);
    std::string report = FinishHost(host);
    EXPECT_NE(report.find("reset 1\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("finish"), std::string::npos) << report;
}

TEST(FrameworkWizard, AMessageBoxDuringTheWizardIsModalOverIt) {
    Host host = StartHost("wizard", "messagebox");
    HWND sheet = WaitForWizardSheet(host.process.id, kDeadline);
    ASSERT_NE(sheet, nullptr);
    SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
    ASSERT_TRUE(WaitUntil([&] { return SheetButtonEnabled(sheet, kFinish); }, kDeadline));
    PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_FINISH, 0);

    HWND box = WaitForMessageBox("FrameworkHost", host.process.id, kDeadline);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), "Busy finishing");
    // Owned by the sheet and with the sheet disabled, the box is modal over the wizard while
    // Finish waits for it.
    EXPECT_EQ(GetWindow(box, GW_OWNER), sheet);
    EXPECT_FALSE(IsWindowEnabled(sheet));
    SendCommand(box, IDOK);
    std::string report = FinishHost(host);
    EXPECT_NE(report.find("finish\n"), std::string::npos) << report;
}

TEST(FrameworkWindows, ManyWindowsAreAttachedFromTheirFirstMessageAndSeeTheirLastOnes) {
    Host host = StartHost("windows");
    // All 150 windows the scenario creates must show up at every stage of the report, and the
    // report must also say "left 0".
    EXPECT_EQ(FinishHost(host),
              "created 150\nfound 150\nfirst-before-nccreate 150\nattached-at-nccreate 150\n"
              "destroy 150\nncdestroy 150\nleft 0\nforgotten 150\n");
}
