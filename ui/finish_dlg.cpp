#include "ui/finish_dlg.h"

#include "core/constants.h"
#include "framework/afx_functions.h"
#include "install/finish_steps.h"
#include "res/resource.h"

namespace {
// The boxes' controls, in the order of m_boxes.
const WORD kBoxIds[CFinishDlg::kBoxCount] = {IDC_FINISH_DESKTOP, IDC_FINISH_RUN, IDC_FINISH_START_MENU,
                                             IDC_FINISH_CHECK_UPDATES};
}  // namespace

// Every box starts ticked.
CFinishDlg::CFinishDlg(const CString& installFolder) : CDialog(IDD_FINISH, nullptr), m_installFolder(installFolder) {
    for (int& box : m_boxes) box = 1;
}

void CFinishDlg::DoDataExchange(CDataExchange* exchange) {
    for (int i = 0; i < kBoxCount; ++i) DDX_Check(exchange, kBoxIds[i], m_boxes[i]);
}

void CFinishDlg::OnOK() {
    UpdateData(TRUE);
    // Every step runs whatever failed before it; what failed is said, so
    // that nobody is told of shortcuts or settings that are not there.
    WriteFailure failure;
    FinishInstallation(m_installFolder, {m_boxes[kStartMenuShortcut] != 0, m_boxes[kDesktopShortcut] != 0,
                                         m_boxes[kRunProgram] != 0, m_boxes[kCheckUpdates] != 0}, &failure);
    if (failure.Happened()) AfxMessageBox(failure.Message(TEXT_FINISH_INCOMPLETE), MB_OK);
    CDialog::OnOK();
}
