#include "ui/ad_eula_dlg.h"

#include "install/ad_licence_prompt.h"
#include "res/resource.h"

CAdEulaDlg::CAdEulaDlg(const PayloadSegment& licence, CWnd* parent)
    : CDialog(IDD_AD_EULA, parent), m_licence(licence) {}

void CAdEulaDlg::DoDataExchange(CDataExchange* exchange) {
    DDX_Control(exchange, IDC_AD_EULA_TEXT, m_ctlText);
    DDX_Text(exchange, IDC_AD_EULA_TEXT, m_strText);
}

BOOL CAdEulaDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    // The element is bytes, not a string: it ends at its size, or earlier at
    // a NUL it holds.
    const char* text = reinterpret_cast<const char*>(m_licence.data);
    int length = 0;
    while (text && static_cast<uint32_t>(length) < m_licence.size && text[length] != 0) ++length;
    m_strText = CString(text ? text : "", length);

    m_ctlText.SetSel(-1, 0);
    m_ctlText.SetBackgroundColor(FALSE, GetSysColor(COLOR_BTNFACE));
    m_ctlText.SetTargetDevice(nullptr, 0);
    UpdateData(FALSE);
    return TRUE;
}

bool AcceptAdRuntimeLicence(const PayloadSegment& licence) {
    CAdEulaDlg dialog(licence);
    return dialog.DoModal() == IDOK;
}
