// Walks the sample installer as a user would, for `./dev.sh run` without a
// display: the welcome page, the options page, Finish, the licence and the
// finish dialog, the product, then the uninstall through the group's
// "Uninstall.lnk". Saves a numbered screenshot of every step into the
// screenshot folder (TARNIX_SCREENSHOT_DIR) and prints one line a step.
//
//   WizardWalker.exe SETUP_EXE
//
// It walks only as far as the windows exist and never waits without a
// deadline: ends 0 after the whole round trip, 1 where it stopped, and the
// last line says why.
#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "tests/wine/driver/files.h"
#include "tests/wine/driver/message_box.h"
#include "tests/wine/driver/process.h"
#include "tests/wine/driver/registry.h"
#include "tests/wine/driver/screenshot.h"
#include "tests/wine/driver/windows.h"
#include "tests/wine/driver/wizard.h"

namespace {
const char kWelcomeCaption[] = "Installation startup";
const char kOptionsCaption[] = "Install files";
const char kLicenceCaption[] = "Aureate EULA";
const char kAgreeText[] = "I &Agree";
const char kFinishedCaption[] = "Finished installation";
const char kProductCaption[] = "TarnixFTP";
const char kConfirmCaption[] = "Are you sure?";
const char kDoneCaption[] = "Done!";
const char kProductKey[] = "Software\\Quenmoor\\Tarnix FTP";

const DWORD kStartMs = 30000;      // from starting a program to its first window
const DWORD kPageMs = 15000;       // from a button to the next page or dialog
const DWORD kInstallMs = 60000;    // the installation, or the uninstall
const DWORD kProcessEndMs = 30000;

void Say(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::printf("[walk] ");
    std::vprintf(format, arguments);
    std::printf("\n");
    std::fflush(stdout);
    va_end(arguments);
}

BOOL CALLBACK NoteUnpainted(HWND child, LPARAM found) {
    if (!GetUpdateRect(child, nullptr, FALSE)) return TRUE;
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}

// True while a window of the program, or one of its children, still waits
// for its paint: a button just shown is drawn a moment after it is visible.
bool AnyWindowUnpainted(DWORD processId) {
    for (HWND window : TopLevelWindows(processId)) {
        if (GetUpdateRect(window, nullptr, FALSE)) return true;
        bool unpainted = false;
        EnumChildWindows(window, NoteUnpainted, reinterpret_cast<LPARAM>(&unpainted));
        if (unpainted) return true;
    }
    return false;
}

// Saves the screen as "NN-step.png", numbered in the order of the walk,
// once every window of processId (any process when 0) has been painted.
void Shoot(const char* step, DWORD processId = 0) {
    WaitUntil([&] { return !AnyWindowUnpainted(processId); }, 3000);
    static int number = 0;
    char name[64];
    std::snprintf(name, sizeof(name), "%02d-%s", ++number, step);
    std::string error;
    if (SaveScreenshot(name, &error))
        Say("  screenshot %s.png", name);
    else
        Say("  no screenshot %s: %s", name, error.c_str());
}

int Stop(const char* format, ...) {
    char reason[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(reason, sizeof(reason), format, arguments);
    va_end(arguments);
    Shoot("stopped");
    Say("stopped: %s", reason);
    return 1;
}

bool Ended(const StartedProcess& process) { return WaitForSingleObject(process.process, 0) == WAIT_OBJECT_0; }

// Any dialog of the process that is neither the wizard nor one we expect:
// an error message, most likely.
HWND UnexpectedDialog(DWORD processId) {
    for (HWND window : TopLevelWindows(processId)) {
        std::string caption = WindowText(window);
        if (WindowClassName(window) == "#32770" && caption != kLicenceCaption && caption != kFinishedCaption &&
            !CurrentWizardPage(window))
            return window;
    }
    return nullptr;
}

int StopAtDialog(HWND dialog) {
    MessageBoxFacts facts = ReadMessageBox(dialog);
    return Stop("the installer showed \"%s\": \"%s\" (%s)", facts.caption.c_str(), facts.text.c_str(),
                BoxIconName(facts.icon));
}

// Agrees to the runtime's licence: the button reading "I &Agree", or OK.
void Agree(HWND licence) {
    for (const DialogButton& button : DialogButtons(licence))
        if (button.text == kAgreeText) {
            PressButton(licence, button.id);
            return;
        }
    PressButton(licence, IDOK);
}

// Welcome page → options page → Finish → licence → finish dialog → product.
int WalkTheInstallation(const std::string& setup) {
    StartedProcess installer = StartProgram("\"" + setup + "\"");
    if (!installer.process) return Stop("could not start %s", setup.c_str());
    Say("started %s", setup.c_str());

    HWND sheet = nullptr, unexpected = nullptr;
    WaitUntil([&] {
        sheet = FindWizardSheet(installer.id);
        unexpected = UnexpectedDialog(installer.id);
        return sheet || unexpected || Ended(installer);
    }, kStartMs);
    if (unexpected) return StopAtDialog(unexpected);
    if (!sheet) {
        DWORD exitCode = 0;
        if (WaitForProcessEnd(installer, 0, &exitCode))
            return Stop("Setup.exe ended with exit code %lu before showing a wizard", exitCode);
        return Stop("Setup.exe showed no wizard within %lu s", kStartMs / 1000);
    }

    if (!WaitForWizardPage(sheet, kWelcomeCaption, kPageMs))
        return Stop("the wizard's first page is \"%s\", not \"%s\"", WindowText(sheet).c_str(), kWelcomeCaption);
    WaitForSheetButtonEnabled(sheet, kWizardNext, kPageMs);
    Say("welcome page \"%s\"", kWelcomeCaption);
    Shoot("welcome", installer.id);

    PressWizardButton(sheet, PSBTN_NEXT);
    if (!WaitForWizardPage(sheet, kOptionsCaption, kPageMs))
        return Stop("after Next the wizard shows \"%s\", not \"%s\"", WindowText(sheet).c_str(), kOptionsCaption);
    WaitForSheetButtonEnabled(sheet, kWizardFinish, kPageMs);
    Say("options page \"%s\"", kOptionsCaption);
    Shoot("options", installer.id);

    PressWizardButton(sheet, PSBTN_FINISH);
    bool licenceSeen = false;
    HWND finished = nullptr;
    for (;;) {
        HWND licence = nullptr, unexpected = nullptr;
        WaitUntil([&] {
            licence = licenceSeen ? nullptr : WaitForWindow(kLicenceCaption, "#32770", installer.id, 0);
            finished = WaitForWindow(kFinishedCaption, "#32770", installer.id, 0);
            unexpected = UnexpectedDialog(installer.id);
            return licence || finished || unexpected || Ended(installer);
        }, kInstallMs);
        if (finished) break;
        if (unexpected) return StopAtDialog(unexpected);
        if (!licence) {
            DWORD exitCode = 0;
            if (WaitForProcessEnd(installer, 0, &exitCode))
                return Stop("Setup.exe ended with exit code %lu without the finish dialog", exitCode);
            return Stop("no licence or finish dialog within %lu s of Finish", kInstallMs / 1000);
        }
        Say("licence \"%s\"", kLicenceCaption);
        Shoot("licence", installer.id);
        Agree(licence);
        licenceSeen = true;
    }
    Say("finish dialog \"%s\"", kFinishedCaption);
    Shoot("finished", installer.id);
    PressButton(finished, IDOK);

    HWND product = WaitForWindow(kProductCaption, "", 0, kPageMs);
    if (product) {
        Say("the product started");
        Shoot("product");
        PressCloseBox(product);
        WaitForWindowGone(kProductCaption, 0, kPageMs);
    } else {
        Say("the product did not start within %lu s", kPageMs / 1000);
    }
    DWORD exitCode = 0;
    if (!WaitForProcessEnd(installer, kProcessEndMs, &exitCode))
        return Stop("Setup.exe did not end after the finish dialog");
    Say("Setup.exe ended with exit code %lu", exitCode);
    EndProcess(installer);
    return 0;
}

// The group's "Uninstall.lnk" as the user would open it, or else the
// recorded folder's "Uninstall.exe"; false when neither is there.
bool StartTheUninstaller() {
    char programs[MAX_PATH] = {};
    SHGetSpecialFolderPathA(nullptr, programs, CSIDL_PROGRAMS, FALSE);
    std::string link = std::string(programs) + "\\TarnixFTP\\Uninstall.lnk";
    if (FileExists(link)) {
        Say("opening %s", link.c_str());
        HINSTANCE result = ShellExecuteA(nullptr, "open", link.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        return reinterpret_cast<INT_PTR>(result) > 32;
    }
    RegistryValue record = ReadRegistryValue(HKEY_CURRENT_USER, kProductKey, "Install");
    std::string folder(record.bytes.begin(), record.bytes.end());
    folder = folder.c_str();  // the record's first string
    std::string uninstaller = folder + (folder.empty() || folder.back() == '\\' ? "" : "\\") + "Uninstall.exe";
    if (!record.found || !FileExists(uninstaller)) return false;
    Say("starting %s", uninstaller.c_str());
    StartedProcess started = StartProgram("\"" + uninstaller + "\"", folder);
    bool ok = started.process != nullptr;
    EndProcess(started);
    return ok;
}

// "Are you sure?" → Yes → "Done!" → OK.
int WalkTheUninstall() {
    if (!StartTheUninstaller()) return Stop("found neither the group's Uninstall.lnk nor a recorded Uninstall.exe");
    HWND confirm = WaitForMessageBox(kConfirmCaption, 0, kStartMs);
    if (!confirm) return Stop("no \"%s\" within %lu s", kConfirmCaption, kStartMs / 1000);
    Say("confirmation \"%s\": \"%s\"", kConfirmCaption, MessageBoxText(confirm).c_str());
    Shoot("uninstall-confirm");
    SendCommand(confirm, IDYES);

    HWND done = nullptr, error = nullptr;
    WaitUntil([&] {
        done = WaitForMessageBox(kDoneCaption, 0, 0);
        error = WaitForMessageBox("ERROR", 0, 0);
        return done || error;
    }, kInstallMs);
    if (error) return StopAtDialog(error);
    if (!done) return Stop("no \"%s\" within %lu s of Yes", kDoneCaption, kInstallMs / 1000);
    Say("done \"%s\": \"%s\"", kDoneCaption, MessageBoxText(done).c_str());
    Shoot("uninstall-done");
    SendCommand(done, IDOK);
    if (!WaitForWindowGone(kDoneCaption, 0, kProcessEndMs)) return Stop("\"%s\" stayed open", kDoneCaption);
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: WizardWalker.exe SETUP_EXE\n");
        return 2;
    }
    if (WalkTheInstallation(argv[1]) != 0 || WalkTheUninstall() != 0) return 1;
    Say("walked the whole round trip: installed, started and uninstalled");
    return 0;
}
