#include "framework/dialog.h"

#include "framework/win_app.h"

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDHelp(templateId), m_pParentWnd(parent) {}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// Every caller is a handler of one of the dialog's messages, so the window
// exists: there is no case without one to refuse.
BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return TRUE;
}

INT_PTR CDialog::DoModal() {
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : AfxGetSafeOwner();
    AfxHookWindowCreate(this);
    INT_PTR result = DialogBoxParamA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(m_nIDHelp), owner,
                                     &CDialog::DialogProcedure, reinterpret_cast<LPARAM>(this));
    // A template that could not be loaded never took the object.
    if (AfxTakePendingWindow() != this) return result;
    return -1;
}

BOOL CDialog::OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
        case WM_INITDIALOG:
            // A dialog of its own opens centred over the window it belongs
            // to, as the class library's dialogs do; pages are placed by
            // their sheet.
            if (!(GetWindowLongA(m_hWnd, GWL_STYLE) & WS_CHILD)) CenterWindow();
            *result = OnInitDialog();
            return TRUE;
        case WM_COMMAND:
            if (OnCommand(wParam, lParam)) return TRUE;
            if (LOWORD(wParam) == IDOK) OnOK();
            else if (LOWORD(wParam) == IDCANCEL) OnCancel();
            else return FALSE;
            return TRUE;
        default:
            return FALSE;
    }
}

INT_PTR CALLBACK CDialog::DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only dialogs of ours run through this procedure, so the object found
    // for the handle is a CDialog.
    // The dialog's first message (WM_SETFONT for a template with a font)
    // attaches it.
    CDialog* dialog = static_cast<CDialog*>(AttachedOrPending(window));
    if (!dialog) return FALSE;
    LRESULT result = 0;
    BOOL handled = dialog->OnDialogMessage(message, wParam, lParam, &result);
    return DialogAnswer(dialog, window, message, handled, result);
}

INT_PTR CDialog::DialogAnswer(CDialog* dialog, HWND window, UINT message, BOOL handled, LRESULT result) {
    if (message == WM_NCDESTROY) {
        dialog->OnFinalMessage();
        return FALSE;
    }
    if (!handled) return FALSE;
    if (message == WM_INITDIALOG) return result;
    SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
    return TRUE;
}
