#include "ui/prop_startup.h"

#include <string.h>

#include "core/setup_state.h"
#include "res/resource.h"

IMPLEMENT_DYNCREATE(CPropStartup)

CPropStartup::CPropStartup() : CPropertyPage(IDD_PROP_STARTUP, 0) { m_strText = ""; }

void CPropStartup::DoDataExchange(CDataExchange* exchange) {
    DDX_Control(exchange, IDC_STARTUP_TERMS, m_ctlText);
    DDX_Text(exchange, IDC_STARTUP_TERMS, m_strText);
}

BOOL CPropStartup::OnInitDialog() {
    CDialog::OnInitDialog();

    // A complete payload always holds the licence; a shorter one shows an
    // empty box rather than reading past the payload.
    const PayloadArray& payload = SetupState().m_payload;
    if (payload.Has(kElementLicence)) {
        const PayloadSegment& licence = payload[kElementLicence];
        const char* text = reinterpret_cast<const char*>(licence.data);
        // The text ends at the element's end or at its first NUL byte.
        const void* nul = memchr(text, 0, licence.size);
        m_strText = CString(text, nul ? static_cast<int>(static_cast<const char*>(nul) - text)
                                      : static_cast<int>(licence.size));
    }

    m_ctlText.SetSel(-1, 0);
    m_ctlText.SetBackgroundColor(FALSE, GetSysColor(COLOR_BTNFACE));
    m_ctlText.SetTargetDevice(nullptr, 0);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CPropStartup::OnSetActive() {
    // Posted: the buttons change after the sheet has finished the page change.
    ::PostMessageA(::GetParent(m_hWnd), PSM_SETWIZBUTTONS, 0, PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}
