#include "ui/ad_eula_dlg.h"

#include "install/ad_licence_prompt.h"
#include "res/resource.h"
#include "ui/licence_box.h"

CAdEulaDlg::CAdEulaDlg(const PayloadSegment& licence, CWnd* parent)
    : CDialog(IDD_AD_EULA, parent), m_licence(licence) {}

void CAdEulaDlg::DoDataExchange(CDataExchange* exchange) {
    ExchangeLicence(exchange, IDC_AD_EULA_TEXT, m_ctlText, m_strText);
}

BOOL CAdEulaDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    ShowLicence(*this, m_ctlText, m_strText, &m_licence);
    return TRUE;
}

bool AcceptAdRuntimeLicence(const PayloadSegment& licence) {
    CAdEulaDlg dialog(licence);
    return dialog.DoModal() == IDOK;
}
