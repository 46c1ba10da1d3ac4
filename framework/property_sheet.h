// Property sheets and their pages, over the system's property sheet
// (comctl32), including wizard mode (PSH_WIZARD): Back/Next/Finish/Cancel
// work as Windows' wizard does them; a page decides through OnSetActive and
// OnWizardFinish, and saves its controls into its members when it stops
// being the current page.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include "framework/dialog.h"

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);
    CPropertyPage();
    void Construct(UINT templateId, UINT captionId = 0);

    // What you override
    // The page becomes the current page. The default refreshes the controls
    // from the members (except the first time: OnInitDialog just did it);
    // FALSE keeps the sheet from showing the page.
    virtual BOOL OnSetActive();
    // Finish was pressed on this page. The sheet is told the negation of the
    // result, so any non-zero result (TRUE, or -1 after a failure) lets the
    // wizard end and zero keeps it open. The default returns TRUE.
    virtual BOOL OnWizardFinish();

    // What you call
    // The sheet window the page is a child of (the window's parent, as
    // GWL_HWNDPARENT gives a child window's).
    HWND GetSheetWindow() const { return reinterpret_cast<HWND>(GetWindowLongA(m_hWnd, GWL_HWNDPARENT)); }

    // The system's description of the page; the sheet copies it in AddPage.
    PROPSHEETPAGEA m_psp;

    // The dialog's messages and the sheet's notifications to the page.
    BOOL OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

private:
    static INT_PTR CALLBACK PageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    BOOL m_bFirstSetActive;
};

class CPropertySheet : public CWnd {
public:
    CPropertySheet();
    CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT startPage = 0);
    CPropertySheet(const char* caption, CWnd* parent = nullptr, UINT startPage = 0);
    void Construct(UINT captionId, CWnd* parent = nullptr, UINT startPage = 0);
    void Construct(const char* caption, CWnd* parent = nullptr, UINT startPage = 0);
    ~CPropertySheet() override;

    // What you override
    // The sheet window exists with its first page; TRUE.
    virtual BOOL OnInitDialog();

    // What you call
    void AddPage(CPropertyPage* page);  // pages keep the order they were added in
    int GetPageCount() const { return static_cast<int>(m_psh.nPages); }
    void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
    // Runs the sheet modally over its parent (or AfxGetSafeOwner); the
    // system's result (IDOK after Finish or OK, IDCANCEL after Cancel, -1
    // when it could not be shown).
    INT_PTR DoModal();

    // The system's description of the sheet; flags may be added before
    // DoModal. Its page list is the pages' descriptions, added by AddPage.
    PROPSHEETHEADERA m_psh;

private:
    static int CALLBACK SheetCallback(HWND window, UINT message, LPARAM lParam);

    CString m_strCaption;
    CWnd* m_pParentWnd;
};
