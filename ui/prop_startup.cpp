#include "ui/prop_startup.h"

#include "core/setup_state.h"
#include "res/resource.h"
#include "ui/licence_box.h"
#include "ui/wizard_buttons.h"

IMPLEMENT_DYNCREATE(CPropStartup)

CPropStartup::CPropStartup() : CPropertyPage(IDD_PROP_STARTUP, 0) {}

void CPropStartup::DoDataExchange(CDataExchange* exchange) {
    ExchangeLicence(exchange, IDC_STARTUP_TERMS, m_ctlText, m_strText);
}

BOOL CPropStartup::OnInitDialog() {
    CDialog::OnInitDialog();

    // A complete payload always holds the licence; a shorter one shows an
    // empty box rather than reading past the payload.
    const PayloadArray& payload = SetupState().m_payload;
    ShowLicence(*this, m_ctlText, m_strText, payload.Has(kElementLicence) ? &payload[kElementLicence] : nullptr);
    return TRUE;
}

BOOL CPropStartup::OnSetActive() {
    PostWizardButtons(*this, PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}
