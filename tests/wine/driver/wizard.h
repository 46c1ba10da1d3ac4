// Driving a wizard (a property sheet in wizard mode) of another process the
// way a user does: which page is shown, what it says, which of the sheet's
// buttons can be pressed, and pressing them.
//
// The sheet is a top-level dialog ("#32770") that answers
// PSM_GETCURRENTPAGEHWND with its current page; its title bar shows the
// current page's caption, not the sheet's own.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/wine/driver/windows.h"

// The sheet's buttons, by control id.
enum WizardButtonId {
    kWizardBack = 0x3023,
    kWizardNext = 0x3024,
    kWizardFinish = 0x3025,
    kWizardCancel = IDCANCEL,
};

// The wizard sheet of processId (any process when 0), or null.
HWND FindWizardSheet(DWORD processId);
HWND WaitForWizardSheet(DWORD processId, DWORD timeoutMs);

// The page the sheet shows now (PSM_GETCURRENTPAGEHWND), or null.
HWND CurrentWizardPage(HWND sheet);

// Waits until the title bar shows pageCaption, that is until that page is
// the current one; false after the deadline or when the sheet is gone.
bool WaitForWizardPage(HWND sheet, const std::string& pageCaption, DWORD timeoutMs);

// The current page's controls (texts by WM_GETTEXT).
std::vector<ChildControl> CurrentPageControls(HWND sheet);

// Presses Back, Next, Finish or Cancel as the sheet's own buttons would
// (PSM_PRESSBUTTON with PSBTN_BACK, PSBTN_NEXT, PSBTN_FINISH, PSBTN_CANCEL).
// Posted: what it starts may open a modal loop in the program under test.
void PressWizardButton(HWND sheet, int psbtn);

// One of the sheet's buttons as the user sees it.
struct SheetButton {
    bool exists = false;
    bool visible = false;
    bool enabled = false;
    std::string text;
};
SheetButton SheetButtonState(HWND sheet, WizardButtonId button);

// Waits until the button is visible and enabled (Next after a page posts its
// buttons, for instance); false after the deadline.
bool WaitForSheetButtonEnabled(HWND sheet, WizardButtonId button, DWORD timeoutMs);
