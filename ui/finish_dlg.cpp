#include "ui/finish_dlg.h"

#include "core/constants.h"
#include "framework/afx_functions.h"
#include "install/finish_steps.h"
#include "res/resource.h"

CFinishDlg::CFinishDlg(CWnd* parent)
    : CDialog(IDD_FINISH, parent), m_desktopShortcut(1), m_runProgram(1), m_startMenuShortcut(1), m_checkUpdates(1) {}

void CFinishDlg::DoDataExchange(CDataExchange* exchange) {
    DDX_Check(exchange, IDC_FINISH_DESKTOP, m_desktopShortcut);
    DDX_Check(exchange, IDC_FINISH_RUN, m_runProgram);
    DDX_Check(exchange, IDC_FINISH_START_MENU, m_startMenuShortcut);
    DDX_Check(exchange, IDC_FINISH_CHECK_UPDATES, m_checkUpdates);
}

void CFinishDlg::OnOK() {
    UpdateData(TRUE);
    // Every step runs whatever failed before it; what failed is said, so
    // that nobody is told of shortcuts or settings that are not there.
    WriteFailure failure;
    FinishInstallation(m_installFolder, {m_startMenuShortcut != 0, m_desktopShortcut != 0, m_runProgram != 0,
                                         m_checkUpdates != 0}, &failure);
    if (failure.Happened()) AfxMessageBox(failure.Message(TEXT_FINISH_INCOMPLETE), MB_OK);
    CDialog::OnOK();
}
