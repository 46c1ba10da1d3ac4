// CDialog: a dialog from a dialog template resource, and the data exchange
// that moves member variables into its controls and back.
#pragma once

#include "framework/controls.h"
#include "framework/wnd.h"

class CDialog;

// One exchange between a dialog's members and its controls.
class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    HWND PrepareCtrl(int id) const { return ::GetDlgItem(m_pDlgWnd->m_hWnd, id); }

    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;  // TRUE: controls to members; FALSE: members to controls
};

// Binds control id to control (the wrapper keeps the handle between
// exchanges; it never owns the control).
void DDX_Control(CDataExchange* exchange, int id, CControl& control);
// The control's whole text.
void DDX_Text(CDataExchange* exchange, int id, CString& text);
// A check box: 0 clear, 1 ticked, 2 indeterminate.
void DDX_Check(CDataExchange* exchange, int id, int& value);
// The radio group that starts at control id: the index of the ticked radio
// (-1 when none is); loading ticks the radio at that index and clears the rest.
void DDX_Radio(CDataExchange* exchange, int id, int& value);

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    // What you override
    // WM_INITDIALOG. The default exchanges the members into the controls;
    // TRUE lets the dialog manager set the focus.
    virtual BOOL OnInitDialog();
    // The exchange between members and controls, in the direction asked.
    virtual void DoDataExchange(CDataExchange* exchange);
    // IDOK (the default button, Enter): the default saves the controls into
    // the members and ends the dialog with IDOK.
    virtual void OnOK();

    // What you call
    // Runs the dialog modally over its parent (or AfxGetSafeOwner); returns
    // how it ended (IDOK, IDCANCEL, or -1 when it could not be shown).
    INT_PTR DoModal();
    // IDCANCEL (Esc, the close box): ends the dialog with IDCANCEL.
    void OnCancel();
    void EndDialog(int result) { ::EndDialog(m_hWnd, result); }
    // TRUE: controls to members; FALSE: members to controls.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // Every message of a dialog of ours; TRUE when handled, with the answer
    // in *result. Pages (CPropertyPage) extend it with their notifications;
    // not virtual, since each procedure knows which of the two it serves.
    BOOL OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The dialog procedure of our dialogs and pages.
    static INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    UINT m_nIDHelp;  // the template's resource id

protected:
    // Turns a dialog's or page's answer to one message into what the dialog
    // manager expects of a dialog procedure. A call, never inlined: both
    // procedures end in it.
    __attribute__((noinline)) static INT_PTR DialogAnswer(CDialog* dialog, HWND window, UINT message, BOOL handled, LRESULT result);

    CWnd* m_pParentWnd;
};
