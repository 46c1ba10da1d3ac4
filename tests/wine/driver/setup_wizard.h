// The sample installer's wizard as a user drives it: starting it, the
// options page's field, radios and buttons, the finish dialog's boxes.
// Helpers that assert stop their caller (use ASSERT_NO_FATAL_FAILURE).
#pragma once

#include <windows.h>

#include <string>

#include "tests/wine/driver/process.h"
#include "tests/wine/driver/wizard.h"

// The options page's controls and the finish dialog's boxes.
const int kFolderField = 1005;
const int kBrowseButton = 1007;
const int kAdSupportedRadio = 1022;
const int kAdFreeRadio = 1023;
const int kStartMenuBox = 1004;
const int kDesktopBox = 1005;
const int kRunBox = 1018;
const int kUpdatesBox = 1021;

const DWORD kTimeoutMs = 30000;

// SendMessage with a deadline of 5 s; 0 when the window does not answer.
LRESULT SendWithDeadline(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

bool IsChecked(HWND dialog, int id);
bool IsEnabledAndVisible(HWND dialog, int id);
// One of the wizard's own buttons can be pressed.
bool IsUsable(HWND sheet, WizardButtonId button);

// Clicks a check box or radio until it shows the wanted state.
void SetCheck(HWND dialog, int id, bool checked);

// Types text into an empty field, one character at a time, as the keyboard
// would.
void TypeInto(HWND dialog, int id, const std::string& text);

struct FinishBoxes {
    bool startMenu;
    bool desktop;
    bool run;
    bool updates;
};
const FinishBoxes kAllBoxes = {true, true, true, true};
const FinishBoxes kAllButRun = {true, true, false, true};
const FinishBoxes kNoBoxes = {false, false, false, false};

// The sample installer, from its start to its wizard's end.
class Wizard {
public:
    Wizard() = default;
    ~Wizard() { EndProcess(m_setup); }

    // Starts the installer (the sample one with all eleven elements unless
    // told) and waits for the welcome page.
    void Start(const std::string& installer = "dist\\Setup.exe");
    // Next from the welcome page.
    void GoToOptionsPage();
    void GoBackToWelcomePage();
    // Started and on the options page, with the choice "without".
    void OpenOptionsWithoutAdvertising();

    void Press(int button) { PressWizardButton(m_sheet, button); }
    // Finish, then the finish dialog.
    HWND FinishToFinishDialog();
    // Finish, the finish dialog's boxes as given, then OK.
    void FinishWithBoxes(const FinishBoxes& boxes);
    // True when the installer ended within the deadline.
    bool WaitForEnd(DWORD* exitCode = nullptr) { return WaitForProcessEnd(m_setup, kTimeoutMs, exitCode); }

    HWND Page() const { return CurrentWizardPage(m_sheet); }
    HWND Sheet() const { return m_sheet; }
    StartedProcess& Process() { return m_setup; }

private:
    StartedProcess m_setup;
    HWND m_sheet = nullptr;
};

void SetFinishBoxes(HWND dialog, const FinishBoxes& boxes);
