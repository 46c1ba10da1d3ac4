#include "tests/wine/driver/setup_wizard.h"

#include <gtest/gtest.h>
#include <prsht.h>

#include "tests/wine/driver/test_environment.h"
#include "tests/wine/driver/windows.h"

LRESULT SendWithDeadline(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result)) return 0;
    return static_cast<LRESULT>(result);
}

bool IsChecked(HWND dialog, int id) {
    return SendWithDeadline(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool IsEnabledAndVisible(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    return control && IsWindowEnabled(control) && IsWindowVisible(control);
}

bool IsUsable(HWND sheet, WizardButtonId button) {
    SheetButton state = SheetButtonState(sheet, button);
    return state.visible && state.enabled;
}

void SetCheck(HWND dialog, int id, bool checked) {
    if (IsChecked(dialog, id) == checked) return;
    ASSERT_TRUE(PressButton(dialog, id)) << "no control " << id;
    ASSERT_TRUE(WaitUntil([&] { return IsChecked(dialog, id) == checked; }, 5000)) << "control " << id;
}

void TypeInto(HWND dialog, int id, const std::string& text) {
    HWND field = GetDlgItem(dialog, id);
    ASSERT_NE(field, nullptr);
    SendWithDeadline(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    for (char c : text) SendWithDeadline(field, WM_CHAR, static_cast<unsigned char>(c), 1);
    ASSERT_EQ(ControlText(field), text);
}

void Wizard::Start(const std::string& installer) {
    m_setup = StartProgram("\"" + BuildFile(installer) + "\"");
    ASSERT_NE(m_setup.process, nullptr);
    m_sheet = WaitForWizardSheet(m_setup.id, kTimeoutMs);
    ASSERT_NE(m_sheet, nullptr) << "no wizard";
    ASSERT_TRUE(WaitForWizardPage(m_sheet, "Installation startup", kTimeoutMs)) << "no welcome page";
}

void Wizard::GoToOptionsPage() {
    Press(PSBTN_NEXT);
    ASSERT_TRUE(WaitForWizardPage(m_sheet, "Install files", kTimeoutMs)) << "no options page";
    // The page posts its buttons after it becomes current.
    ASSERT_TRUE(WaitForSheetButtonEnabled(m_sheet, kWizardFinish, 5000));
}

void Wizard::GoBackToWelcomePage() {
    Press(PSBTN_BACK);
    ASSERT_TRUE(WaitForWizardPage(m_sheet, "Installation startup", kTimeoutMs)) << "no welcome page";
}

void Wizard::OpenOptionsWithoutAdvertising() {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(GoToOptionsPage());
    ASSERT_NO_FATAL_FAILURE(SetCheck(Page(), kAdFreeRadio, true));
}

HWND Wizard::FinishToFinishDialog() {
    Press(PSBTN_FINISH);
    HWND dialog = WaitForWindow("Finished installation", "#32770", m_setup.id, kTimeoutMs);
    EXPECT_NE(dialog, nullptr) << "no finish dialog";
    return dialog;
}

void Wizard::FinishWithBoxes(const FinishBoxes& boxes) {
    HWND finish = FinishToFinishDialog();
    ASSERT_NE(finish, nullptr);
    ASSERT_NO_FATAL_FAILURE(SetFinishBoxes(finish, boxes));
    ASSERT_TRUE(PressButton(finish, IDOK));
}

void SetFinishBoxes(HWND dialog, const FinishBoxes& boxes) {
    ASSERT_NO_FATAL_FAILURE(SetCheck(dialog, kStartMenuBox, boxes.startMenu));
    ASSERT_NO_FATAL_FAILURE(SetCheck(dialog, kDesktopBox, boxes.desktop));
    ASSERT_NO_FATAL_FAILURE(SetCheck(dialog, kRunBox, boxes.run));
    ASSERT_NO_FATAL_FAILURE(SetCheck(dialog, kUpdatesBox, boxes.updates));
}
