#include "tests/wine/driver/wizard.h"

#include <commctrl.h>
#include <prsht.h>

#include "tests/wine/driver/process.h"

namespace {
const UINT kAnswerTimeoutMs = 5000;

bool IsWizardSheet(HWND window) { return WindowClassName(window) == "#32770" && CurrentWizardPage(window); }
}  // namespace

HWND CurrentWizardPage(HWND sheet) {
    DWORD_PTR page = 0;
    if (!SendMessageTimeoutA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &page))
        return nullptr;
    HWND pageWindow = reinterpret_cast<HWND>(page);
    // Only a page that is the sheet's child counts: another dialog may give
    // the message a meaning of its own.
    return pageWindow && IsWindow(pageWindow) && GetParent(pageWindow) == sheet ? pageWindow : nullptr;
}

HWND FindWizardSheet(DWORD processId) {
    for (HWND window : TopLevelWindows(processId))
        if (IsWizardSheet(window)) return window;
    return nullptr;
}

HWND WaitForWizardSheet(DWORD processId, DWORD timeoutMs) {
    return WaitForTopLevelWhere(IsWizardSheet, processId, timeoutMs);
}

bool WaitForWizardPage(HWND sheet, const std::string& pageCaption, DWORD timeoutMs) {
    return WaitUntil([&] { return IsWindow(sheet) && WindowText(sheet) == pageCaption && CurrentWizardPage(sheet); },
                     timeoutMs);
}

std::vector<ChildControl> CurrentPageControls(HWND sheet) {
    HWND page = CurrentWizardPage(sheet);
    return page ? ChildControls(page) : std::vector<ChildControl>();
}

void PressWizardButton(HWND sheet, int psbtn) { PostMessageA(sheet, PSM_PRESSBUTTON, psbtn, 0); }

SheetButton SheetButtonState(HWND sheet, WizardButtonId button) {
    SheetButton state;
    HWND window = GetDlgItem(sheet, button);
    if (!window) return state;
    state.exists = true;
    state.visible = IsWindowVisible(window) != FALSE;
    state.enabled = IsWindowEnabled(window) != FALSE;
    state.text = ControlText(window);
    return state;
}

bool WaitForSheetButtonEnabled(HWND sheet, WizardButtonId button, DWORD timeoutMs) {
    return WaitUntil([&] {
        SheetButton state = SheetButtonState(sheet, button);
        return state.visible && state.enabled;
    }, timeoutMs);
}
