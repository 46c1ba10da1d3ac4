// What a user sees first: the maximized frame with its painted backdrop and
// the wizard's welcome page, through the real Setup.exe.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>
#include <prsht.h>
#include <richedit.h>

#include <string>
#include <vector>

#include "tests/wine/driver/files.h"
#include "tests/wine/driver/process.h"
#include "tests/wine/driver/screenshot.h"
#include "tests/wine/driver/test_environment.h"
#include "tests/wine/driver/unix_command.h"
#include "tests/wine/driver/windows.h"
#include "tests/wine/driver/wizard.h"
#include "ui/backdrop_geometry.h"

namespace {
// The one deadline shared by every wait in these tests and by the packer run in
// PackInstallerWithLicence.
const DWORD kDeadline = 30000;
// The caption passed to WaitForWindow, together with the process id, to find the installer's main
// frame.
const char kFrameCaption[] = "TarnixFTP Setup";
const char kWelcomeCaption[] = "Installation startup";
// The control id that StartInstaller looks up on the frame with GetDlgItem to get the backdrop
// pane.
const int kPaneId = 0xE900;
// The control id of the terms box on the welcome page, used by TermsText and by the welcome page
// tests.
const int kTermsId = 1000;

// Holds the handles StartInstaller gathers, in the order it finds them. If StartInstaller stops
// early on a failed assertion, the handles it had not reached yet stay null.
struct Installer {
    StartedProcess process;
    HWND frame = nullptr;
    HWND backdrop = nullptr;
    HWND sheet = nullptr;
};

// Starts an installer and waits for its welcome page with Next enabled.
void StartInstaller(const std::string& path, Installer* installer) {
    // The path is wrapped in quotes so that a path containing spaces stays a single program name
    // on the command line.
    installer->process = StartProgram("\"" + path + "\"");
    // An ASSERT in a void helper returns only from the helper, so every caller wraps
    // StartInstaller in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_NE(installer->process.process, nullptr);
    installer->frame = WaitForWindow(kFrameCaption, "", installer->process.id, kDeadline);
    ASSERT_NE(installer->frame, nullptr);
    // The backdrop is looked up only after the frame exists, as a child of the frame by its id.
    installer->backdrop = GetDlgItem(installer->frame, kPaneId);
    ASSERT_NE(installer->backdrop, nullptr);
    // The sheet is waited for on its own, by process id, because it is a separate window from the
    // frame.
    installer->sheet = WaitForWizardSheet(installer->process.id, kDeadline);
    ASSERT_NE(installer->sheet, nullptr);
    ASSERT_TRUE(WaitForWizardPage(installer->sheet, kWelcomeCaption, kDeadline));
    // Startup counts as done only once Next is enabled, so a caller can press Next right away.
    ASSERT_TRUE(WaitForSheetButtonEnabled(installer->sheet, kWizardNext, kDeadline));
}

// Cancel ends the program, frame and all.
void CancelAndExpectTheEnd(Installer& installer) {
    // Pressing Cancel on the sheet must end the whole process, which is why the frame is checked
    // as well as the exit code.
    PressWizardButton(installer.sheet, PSBTN_CANCEL);
    // Starts nonzero, so the check below passes only if a zero exit code is actually written into
    // it.
    DWORD exitCode = 0xDEAD;
    EXPECT_TRUE(WaitForProcessEnd(installer.process, kDeadline, &exitCode));
    EXPECT_EQ(exitCode, 0u);
    EXPECT_FALSE(IsWindow(installer.frame));
    // Called whatever the wait returned.
    EndProcess(installer.process);
}

// An installer like the sample one, with the welcome page's text replaced.
std::string PackInstallerWithLicence(const std::string& licence) {
    std::string folder = MakeScratchDirectory("packed");
    // The bytes come from the string's full length, so an embedded NUL still reaches the file.
    EXPECT_TRUE(WriteFileBytes(folder + "EULA.txt", std::vector<unsigned char>(licence.begin(), licence.end())));
    // The packer runs as a Unix command, so every path handed to it is converted with UnixPathOf.
    std::string build = UnixPathOf(BuildDirectory());
    UnixCommandResult packed = RunUnixCommand(
        {build + "../native/tools/packer", "--output", UnixPathOf(folder + "Setup.exe"), "--program",
         build + "TarnixFTP.exe", "--document", UnixPathOf(SourceFile("sample\\VO3Zevade.txt")), "--licence",
         UnixPathOf(folder + "EULA.txt"), "--whats-new", UnixPathOf(SourceFile("sample\\WhatsNew.htm"))},
        kDeadline);
    // This is EXPECT rather than ASSERT, so the path is still returned if packing fails. The
    // packer's output is printed here, and StartInstaller then fails on that path.
    EXPECT_TRUE(packed.finished && packed.exitStatus == 0) << packed.output;
    return folder + "Setup.exe";
}

// Reads the text into a buffer of 65536 zeros. WM_GETTEXT counts the terminator within that size
// and returns the length without it, so resize trims the padding. For example, 15 characters of
// text give a string of length 15.
std::string TermsText(HWND page) {
    HWND terms = GetDlgItem(page, kTermsId);
    std::string text(65536, '\0');
    LRESULT length = SendMessageA(terms, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(length);
    return text;
}

// Lets expected texts be written with bare line feeds whatever line breaks the box returns:
// "a\r\nb" becomes "a\nb".
std::string WithoutCarriageReturns(std::string text) {
    std::string result;
    for (char c : text)
        if (c != '\r') result += c;
    return result;
}

// Allows each channel to differ by at most one: RGB(10, 20, 30) is near (11, 19, 30) but not near
// (12, 20, 30).
bool Near(COLORREF actual, int red, int green, int blue) {
    return abs(GetRValue(actual) - red) <= 1 && abs(GetGValue(actual) - green) <= 1 &&
           abs(GetBValue(actual) - blue) <= 1;
}
}  // namespace

TEST(InstallerFace, FrameIsMaximizedOverTheScreenWithoutSystemMenuOrBorder) {
    Installer installer;
    ASSERT_NO_FATAL_FAILURE(StartInstaller(BuildFile("dist\\Setup.exe"), &installer));

    LONG style = WindowStyle(installer.frame);
    EXPECT_TRUE(style & WS_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(installer.frame));
    // Each forbidden style bit is checked on its own, and the failing bit is printed in hex.
    for (LONG absent : {static_cast<LONG>(WS_SYSMENU), static_cast<LONG>(WS_MINIMIZEBOX),
                        static_cast<LONG>(WS_MAXIMIZEBOX), static_cast<LONG>(WS_THICKFRAME)})
        EXPECT_FALSE(style & absent) << std::hex << absent;
    EXPECT_FALSE(WindowExStyle(installer.frame) & WS_EX_CLIENTEDGE);

    // Maximized: the client area spans the screen's width and reaches its bottom.
    RECT client = ClientRectangleOnScreen(installer.frame);
    // Uses inequalities rather than equality, so a client area reaching past the screen's edges
    // still passes.
    EXPECT_LE(client.left, 0);
    EXPECT_GE(client.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_GE(client.bottom, GetSystemMetrics(SM_CYSCREEN));
    // (The menu bar's emptiness cannot be read from here: Wine keeps menus
    // per process. The screenshots show it.)

    // The backdrop is the pane over the whole client area, without border.
    RECT pane = ClientRectangleOnScreen(installer.backdrop);
    // The pane must match the client area exactly on all four edges.
    EXPECT_EQ(pane.left, client.left);
    EXPECT_EQ(pane.top, client.top);
    EXPECT_EQ(pane.right, client.right);
    EXPECT_EQ(pane.bottom, client.bottom);
    // WS_CLIPSIBLINGS is masked out so that its presence does not matter. Every other style bit
    // must equal the given value exactly, so any added bit, such as a border, fails.
    EXPECT_EQ(static_cast<DWORD>(WindowStyle(installer.backdrop)) & ~WS_CLIPSIBLINGS, 0x50000000u);

    CancelAndExpectTheEnd(installer);
}

// The gradient and the title on two screen sizes (the runner gives each
// test the screen size its name ends in).
class BackdropPixels : public testing::Test {
protected:
    // The name is passed to TakeScreenshot for this shot.
    void CheckBackdrop(const std::string& name) {
        Installer installer;
        ASSERT_NO_FATAL_FAILURE(StartInstaller(BuildFile("dist\\Setup.exe"), &installer));
        RECT pane = ClientRectangleOnScreen(installer.backdrop);
        const int width = pane.right - pane.left, height = pane.bottom - pane.top;
        Screenshot shot = TakeScreenshot(name);
        ASSERT_TRUE(shot.Taken()) << shot.error;

        // Bands 0, 128 and 255 at the right edge, where no text is drawn.
        for (int index : {0, 128, 255}) {
            // GetBackdropBand turns a band index and the pane height into rows and a colour.
            // Sampling the middle row keeps clear of the neighbouring bands.
            BackdropBand band = GetBackdropBand(index, height);
            int y = pane.top + (band.top + band.bottom) / 2;
            // Sampled three pixels in from the pane's right edge.
            COLORREF pixel = shot.Pixel(pane.right - 3, y);
            EXPECT_TRUE(Near(pixel, band.colour.red, band.colour.green, band.colour.blue))
                << "band " << index << " at row " << y << ": " << std::hex << pixel;
        }

        // The title's foreground and its black shadow where the title is drawn.
        BackdropTextPlace title = TitlePlace(width, height);
        RECT sheet = WindowRectangle(installer.sheet);
        int foreground = 0, shadow = 0;
        // Searches from the title's top-left corner down to the upper third of the pane and across
        // to its left half.
        for (int y = pane.top + title.text.top; y < pane.top + height / 3; ++y)
            for (int x = pane.left + title.text.left; x < pane.left + width / 2; ++x) {
                // Skips pixels inside the sheet's window rectangle, where the sheet covers the
                // backdrop.
                if (x >= sheet.left && x < sheet.right && y >= sheet.top && y < sheet.bottom) continue;
                COLORREF pixel = shot.Pixel(x, y);
                // Exact colour matches here, unlike the band checks with Near.
                if (pixel == RGB(204, 204, 255)) ++foreground;
                if (pixel == RGB(0, 0, 0)) ++shadow;
            }
        EXPECT_GT(foreground, 200) << "foreground pixels of the title";
        EXPECT_GT(shadow, 50) << "shadow pixels of the title";
        CancelAndExpectTheEnd(installer);
    }
};

TEST_F(BackdropPixels, GradientAndTitleOn1024x768) { CheckBackdrop("backdrop-1024x768"); }
TEST_F(BackdropPixels, GradientAndTitleOn800x600) { CheckBackdrop("backdrop-800x600"); }

TEST(InstallerFace, ARepaintWhileTheWizardRunsDoesNotStartASecondOne) {
    Installer installer;
    ASSERT_NO_FATAL_FAILURE(StartInstaller(BuildFile("dist\\Setup.exe"), &installer));
    for (int repaint = 0; repaint < 3; ++repaint) {
        InvalidateRect(installer.backdrop, nullptr, TRUE);
        // Sent, so it returns only once the backdrop has painted; a second
        // wizard would keep it from returning.
        DWORD_PTR answer = 0;
        // SendMessageTimeoutA with SMTO_BLOCK fails after 10000 ms, so a paint that never returns
        // fails this assertion instead of hanging the test.
        ASSERT_TRUE(SendMessageTimeoutA(installer.backdrop, WM_PAINT, 0, 0, SMTO_BLOCK, 10000, &answer));
    }
    int sheets = 0;
    // Counts the process's top-level windows that return a non-null current page for
    // PSM_GETCURRENTPAGEHWND.
    for (HWND window : TopLevelWindows(installer.process.id))
        if (SendMessageA(window, PSM_GETCURRENTPAGEHWND, 0, 0)) ++sheets;
    EXPECT_EQ(sheets, 1);
    CancelAndExpectTheEnd(installer);
}

TEST(WelcomePage, ShowsItsCaptionLabelAndOnlyNext) {
    Installer installer;
    ASSERT_NO_FATAL_FAILURE(StartInstaller(BuildFile("dist\\Setup.exe"), &installer));
    EXPECT_EQ(WindowText(installer.sheet), kWelcomeCaption);

    std::vector<ChildControl> controls = CurrentPageControls(installer.sheet);
    // Exactly two controls, in this order: the label, then the terms box.
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(controls[0].className, "Static");
    EXPECT_EQ(controls[0].text,
              "This will install TarnixFTP on your computer.  If you do not want to use this program, or if you "
              "don't agree to the following terms, please exit now.");
    EXPECT_EQ(controls[1].id, kTermsId);
    EXPECT_TRUE(controls[1].style & ES_READONLY);
    EXPECT_TRUE(controls[1].style & ES_MULTILINE);

    EXPECT_FALSE(SheetButtonState(installer.sheet, kWizardBack).enabled);
    EXPECT_TRUE(SheetButtonState(installer.sheet, kWizardNext).enabled);
    // Finish is checked for visibility, not for being enabled.
    EXPECT_FALSE(SheetButtonState(installer.sheet, kWizardFinish).visible);

    // Forward to the options page and back: again only Next.
    PressWizardButton(installer.sheet, PSBTN_NEXT);
    ASSERT_TRUE(WaitForWizardPage(installer.sheet, "Install files", kDeadline));
    // Waits for Back to become enabled before pressing it, so the press is not made while Back is
    // still disabled.
    ASSERT_TRUE(WaitForSheetButtonEnabled(installer.sheet, kWizardBack, kDeadline));
    PressWizardButton(installer.sheet, PSBTN_BACK);
    ASSERT_TRUE(WaitForWizardPage(installer.sheet, kWelcomeCaption, kDeadline));
    // WaitUntil allows for Back turning disabled some time after the welcome page returns.
    EXPECT_TRUE(WaitUntil([&] { return !SheetButtonState(installer.sheet, kWizardBack).enabled; }, kDeadline));
    EXPECT_TRUE(SheetButtonState(installer.sheet, kWizardNext).enabled);
    SaveScreenshot("welcome-page");
    CancelAndExpectTheEnd(installer);
}

TEST(WelcomePage, TermsBoxShowsTheLicenceUpToItsFirstNulReadOnlyOnButtonFace) {
    struct Case {
        const char* name;
        std::string licence;
        std::string shown;
    };
    // A single line of 600 letters with no spaces or line breaks.
    const std::string longLine(600, 'w');
    const Case cases[] = {
        {"plain", "Terms of use.\r\nSecond line.\r\n", "Terms of use.\nSecond line.\n"},
        {"nul in the middle", std::string("Before the NUL.\0After it.", 26), "Before the NUL."},
        {"empty", "", ""},
        {"one long line", longLine, longLine},
    };
    for (const Case& c : cases) {
        // Labels any failure with the name of the case.
        SCOPED_TRACE(c.name);
        Installer installer;
        // Each case packs and starts its own installer, which is cancelled at the end of the loop.
        ASSERT_NO_FATAL_FAILURE(StartInstaller(PackInstallerWithLicence(c.licence), &installer));
        HWND page = CurrentWizardPage(installer.sheet);
        HWND terms = GetDlgItem(page, kTermsId);
        EXPECT_EQ(WithoutCarriageReturns(TermsText(page)), c.shown);

        // Nothing selected.
        CHARRANGE selection = {-2, -2};
        // EM_GETSEL fills start and end; equal values mean a caret with nothing selected.
        DWORD start = 0, end = 0;
        SendMessageA(terms, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, end);
        (void)selection;

        // Typing changes nothing.
        SendMessageA(terms, WM_CHAR, 'x', 0);
        // After the typed 'x', the text must still equal the expected text.
        EXPECT_EQ(WithoutCarriageReturns(TermsText(page)), c.shown);

        // Wrapped at the box's width: a long line takes several lines.
        if (c.shown == longLine) EXPECT_GT(SendMessageA(terms, EM_GETLINECOUNT, 0, 0), 1);

        // The button-face colour below the text.
        RECT box = WindowRectangle(terms);
        Screenshot shot = TakeScreenshot();
        ASSERT_TRUE(shot.Taken()) << shot.error;
        COLORREF face = GetSysColor(COLOR_BTNFACE);
        // Compares a single pixel, 20 in from the box's left edge and 8 up from its bottom,
        // exactly against the system's button-face colour, and prints it in hex on failure.
        EXPECT_EQ(shot.Pixel(box.left + 20, box.bottom - 8), face) << std::hex << shot.Pixel(box.left + 20, box.bottom - 8);
        CancelAndExpectTheEnd(installer);
    }
}

TEST(WelcomePage, NextIsTheDefaultButtonAndEscapeCancels) {
    Installer installer;
    ASSERT_NO_FATAL_FAILURE(StartInstaller(BuildFile("dist\\Setup.exe"), &installer));
    // Reads the style bits of the Next button directly to find BS_DEFPUSHBUTTON.
    EXPECT_TRUE(GetWindowLongA(GetDlgItem(installer.sheet, kWizardNext), GWL_STYLE) & BS_DEFPUSHBUTTON);
    // The focus starts in the terms box, the page's first tab stop, so the
    // text scrolls by keyboard; Escape there is Cancel, and the program ends.
    HWND terms = GetDlgItem(CurrentWizardPage(installer.sheet), kTermsId);
    // Waits for the focus to reach the terms box before Escape is pressed there.
    EXPECT_TRUE(WaitUntil([&] { return FocusedWindow(installer.sheet) == terms; }, kDeadline));
    PressKey(installer.sheet, VK_ESCAPE);
    DWORD exitCode = 0xDEAD;
    EXPECT_TRUE(WaitForProcessEnd(installer.process, kDeadline, &exitCode));
    EXPECT_EQ(exitCode, 0u);
    // Called whatever the wait returned.
    EndProcess(installer.process);
}
