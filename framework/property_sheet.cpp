#include "framework/property_sheet.h"

#include <stdlib.h>
#include <string.h>

#include "framework/system_library.h"
#include "framework/win_app.h"

namespace {
// The sheet whose window the system is creating: its callback has no
// parameter of ours, and one modal sheet runs at a time.
CPropertySheet* g_pendingSheet = nullptr;

typedef INT_PTR(WINAPI* PropertySheetFunction)(const PROPSHEETHEADERA*);

// The system's property sheet lives in comctl32, loaded from the System
// folder (or the version the manifest names) as a sheet runs. The library
// stays loaded, so a later sheet's load finds it again: nothing to keep.
PropertySheetFunction SystemPropertySheet() {
    HMODULE commonControls = AfxLoadSystemLibrary("comctl32.dll");
    return commonControls ? AfxGetProcAddress<PropertySheetFunction>(commonControls, "PropertySheetA") : nullptr;
}
}  // namespace

// --- CPropertyPage ---------------------------------------------------------

CPropertyPage::CPropertyPage() : CDialog(0), m_bFirstSetActive(TRUE) { memset(&m_psp, 0, sizeof(m_psp)); }

// Construct clears the description itself.
CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(0), m_bFirstSetActive(TRUE) {
    Construct(templateId, captionId);
}

void CPropertyPage::Construct(UINT templateId, UINT captionId) {
    m_nIDHelp = templateId;
    memset(&m_psp, 0, sizeof(m_psp));
    // The first version's size: the wizard uses nothing newer, and the
    // common controls of Windows 95 and NT 4 refuse sizes they do not know.
    m_psp.dwSize = PROPSHEETPAGEA_V1_SIZE;
    m_psp.dwFlags = captionId ? PSP_USETITLE : PSP_DEFAULT;
    m_psp.hInstance = AfxGetInstanceHandle();
    m_psp.pszTemplate = MAKEINTRESOURCEA(templateId);
    m_psp.pszTitle = MAKEINTRESOURCEA(captionId);
    m_psp.pfnDlgProc = &CPropertyPage::PageProcedure;
    m_psp.lParam = reinterpret_cast<LPARAM>(this);
}

BOOL CPropertyPage::OnSetActive() {
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnWizardFinish() { return TRUE; }

BOOL CPropertyPage::OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) return TRUE;
        // Escape in a multi-line box closes the box's parent, the page: what
        // the user meant is the sheet's Cancel, which belongs to the sheet.
        if (LOWORD(wParam) != IDCANCEL) return FALSE;
        ::PostMessageA(GetSheetWindow(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        return TRUE;
    }
    if (message != WM_NOTIFY) return CDialog::OnDialogMessage(message, wParam, lParam, result);

    switch (reinterpret_cast<NMHDR*>(lParam)->code) {
        case PSN_SETACTIVE:
            *result = OnSetActive() ? 0 : -1;
            return TRUE;
        case PSN_KILLACTIVE:
            // The page stops being current (Next, Back): its controls go
            // into the members.
            *result = !UpdateData(TRUE);
            return TRUE;
        case PSN_WIZFINISH:
            // The sheet ends on a zero answer.
            *result = !OnWizardFinish();
            return TRUE;
        default:
            return CDialog::OnDialogMessage(message, wParam, lParam, result);
    }
}

INT_PTR CALLBACK CPropertyPage::PageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only pages run through this procedure, so the object is a CPropertyPage.
    CPropertyPage* page = static_cast<CPropertyPage*>(FromHandlePermanent(window));
    if (!page) {
        // The page is known from WM_INITDIALOG on, whose parameter is the
        // page description that carries the object; earlier messages
        // (WM_SETFONT) need nothing of it.
        if (message != WM_INITDIALOG) return FALSE;
        page = reinterpret_cast<CPropertyPage*>(reinterpret_cast<PROPSHEETPAGEA*>(lParam)->lParam);
        // The page's earlier window, if it had one, has had its last
        // message, so the object is free and the attach cannot fail.
        page->Attach(window);
    }
    LRESULT result = 0;
    BOOL handled = page->OnDialogMessage(message, wParam, lParam, &result);
    return DialogAnswer(page, window, message, handled, result);
}

// --- CPropertySheet --------------------------------------------------------

CPropertySheet::CPropertySheet() : m_pParentWnd(nullptr) { memset(&m_psh, 0, sizeof(m_psh)); }

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT startPage) : CPropertySheet() {
    Construct(captionId, parent, startPage);
}

CPropertySheet::CPropertySheet(const char* caption, CWnd* parent, UINT startPage) : CPropertySheet() {
    Construct(caption, parent, startPage);
}

void CPropertySheet::Construct(UINT captionId, CWnd* parent, UINT startPage) {
    char caption[256] = {};
    LoadStringA(AfxGetInstanceHandle(), captionId, caption, sizeof(caption));
    Construct(caption, parent, startPage);
}

void CPropertySheet::Construct(const char* caption, CWnd* parent, UINT startPage) {
    m_strCaption = caption;
    m_pParentWnd = parent;
    m_psh.nStartPage = startPage;
}

CPropertySheet::~CPropertySheet() { free(const_cast<PROPSHEETPAGEA*>(m_psh.ppsp)); }

BOOL CPropertySheet::OnInitDialog() { return TRUE; }

// The system steps through the descriptions by their own size, so the
// sheet's list (m_psh.ppsp, m_psh.nPages) holds them at that size, copied as
// each page is added: DoModal hands the list over as it is.
void CPropertySheet::AddPage(CPropertyPage* page) {
    const UINT pageSize = PROPSHEETPAGEA_V1_SIZE;
    void* list = const_cast<PROPSHEETPAGEA*>(m_psh.ppsp);
    BYTE* pages = static_cast<BYTE*>(realloc(list, (m_psh.nPages + 1) * pageSize));
    if (!pages) return;
    m_psh.ppsp = reinterpret_cast<PROPSHEETPAGEA*>(pages);
    memcpy(pages + m_psh.nPages++ * pageSize, &page->m_psp, pageSize);
}

INT_PTR CPropertySheet::DoModal() {
    PropertySheetFunction propertySheet = SystemPropertySheet();
    if (!propertySheet || m_psh.nPages == 0) return -1;
    m_psh.dwSize = PROPSHEETHEADERA_V1_SIZE;  // as for the pages
    m_psh.dwFlags |= PSH_PROPSHEETPAGE | PSH_USECALLBACK;
    m_psh.hwndParent = m_pParentWnd ? m_pParentWnd->m_hWnd : AfxGetSafeOwner();
    m_psh.hInstance = AfxGetInstanceHandle();
    m_psh.pszCaption = m_strCaption;
    m_psh.pfnCallback = &CPropertySheet::SheetCallback;

    // Read only by the callback, which runs inside this call alone.
    g_pendingSheet = this;
    return propertySheet(&m_psh);
}

int CALLBACK CPropertySheet::SheetCallback(HWND window, UINT message, LPARAM lParam) {
    // A sheet opens in the middle of the screen, like every other dialog of
    // the program, rather than wherever the system would cascade it.
    // (Before creation the parameter is always the template.)
    if (message == PSCB_PRECREATE) {
        DLGTEMPLATE* sheetTemplate = reinterpret_cast<DLGTEMPLATE*>(lParam);
        // An extended template starts with a version word of 1 and 0xFFFF.
        if (reinterpret_cast<WORD*>(sheetTemplate)[1] == 0xFFFF)
            reinterpret_cast<DWORD*>(sheetTemplate)[3] |= DS_CENTER;
        else
            sheetTemplate->style |= DS_CENTER;
    }
    // The sheet window exists with its first page: from here on its
    // messages pass through the object first.
    if (message == PSCB_INITIALIZED && g_pendingSheet->SubclassWindow(window))
        g_pendingSheet->OnInitDialog();
    return 0;
}
