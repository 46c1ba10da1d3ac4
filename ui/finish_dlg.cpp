#include "ui/finish_dlg.h"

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
    // No step's failure is the user's to act on here: the installation
    // itself is complete, and its record is written whatever fails.
    WriteFailure ignored;
    FinishInstallation(m_installFolder, {m_startMenuShortcut != 0, m_desktopShortcut != 0, m_runProgram != 0,
                                         m_checkUpdates != 0}, &ignored);
    CDialog::OnOK();
}
