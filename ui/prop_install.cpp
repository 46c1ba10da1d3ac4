#include "ui/prop_install.h"

#include <windows.h>
#include <shlobj.h>

#include "core/constants.h"
#include "core/folder_path.h"
#include "core/setup_state.h"
#include "framework/afx_functions.h"
#include "install/ad_choice_rule.h"
#include "install/ad_runtime_probe.h"
#include "install/folder_check.h"
#include "install/install_engine.h"
#include "install/item_list_path.h"
#include "res/resource.h"
#include "ui/finish_dlg.h"
#include "ui/wizard_buttons.h"

IMPLEMENT_DYNAMIC(CPropInstall)

CPropInstall::CPropInstall()
    : CPropertyPage(IDD_PROP_INSTALL, 0),
      m_nAdRuntimeState(0),
      m_strInstallFolder(DEFAULT_INSTALL_FOLDER),
      m_nAdChoice(0),
      m_loadingControls(false) {}

void CPropInstall::DoDataExchange(CDataExchange* exchange) {
    m_loadingControls = !exchange->m_bSaveAndValidate;
    DDX_Control(exchange, IDC_AD_SUPPORTED, m_ctlAdSupported);
    DDX_Control(exchange, IDC_INSTALL_FOLDER, m_ctlInstallFolder);
    DDX_Text(exchange, IDC_INSTALL_FOLDER, m_strInstallFolder);
    DDX_Radio(exchange, IDC_AD_SUPPORTED, m_nAdChoice);
    m_loadingControls = false;
}

BOOL CPropInstall::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_ctlInstallFolder.SetEventMask(m_ctlInstallFolder.GetEventMask() | ENM_CHANGE);

    const PayloadArray& payload = SetupState().m_payload;
    m_nAdRuntimeState = ProbeAdRuntime(payload);
    // "With the runtime", as constructed, unless it is not to be had. The
    // rule also covers payloads that lack what the runtime needs, so that
    // choosing it never reads an element that is not there.
    if (!AdChoiceAvailable(payload.GetSize(), m_nAdRuntimeState)) {
        m_ctlAdSupported.EnableWindow(FALSE);
        m_nAdChoice = 1;
    }
    UpdateData(FALSE);
    UpdateControls();
    return TRUE;
}

BOOL CPropInstall::OnSetActive() {
    PostWizardButtons();
    return CPropertyPage::OnSetActive();
}

BOOL CPropInstall::OnWizardFinish() {
    UpdateData(TRUE);
    // FALSE keeps the wizard on this page, with nothing written.
    if (!ConfirmInstallFolder()) return FALSE;
    if (!InstallFiles()) return -1;
    CFinishDlg finish(m_strInstallFolder);
    finish.DoModal();
    return CPropertyPage::OnWizardFinish();
}

BOOL CPropInstall::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
    if (id == IDC_BROWSE && code == BN_CLICKED) {
        OnBrowse();
    } else if (id == IDC_INSTALL_FOLDER && code == EN_CHANGE) {
        OnChangeInstallFolder();
    } else if ((id == IDC_AD_SUPPORTED || id == IDC_AD_FREE) && code == BN_CLICKED) {
        OnAdChoice();
    } else {
        return CPropertyPage::OnCmdMsg(id, code, extra, handlerInfo);
    }
    return TRUE;
}

void CPropInstall::OnBrowse() {
    char path[MAX_PATH];  // read only once the shell has filled it
    BROWSEINFOA browse = {};
    browse.hwndOwner = m_hWnd;
    browse.pszDisplayName = path;
    browse.lpszTitle = TITLE_FOLDER_PICKER;
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    LPITEMIDLIST list = SHBrowseForFolderA(&browse);
    if (!list || !TakeItemListPath(list, path)) return;
    m_strInstallFolder = ProposedInstallFolder(path);
    UpdateData(FALSE);
}

bool CPropInstall::ConfirmInstallFolder() {
    FolderRuleResult check = CheckInstallFolder(m_strInstallFolder);
    if (check.verdict != FolderVerdict::Accepted) {
        AfxMessageBox(FolderRefusalText(check, m_strInstallFolder), MB_OK);
        m_ctlInstallFolder.SetFocus();
        return false;
    }
    if (FolderHoldsOtherFiles(check.folder) &&
        AfxMessageBox(OtherFilesQuestion(check.folder), MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return false;
    m_strInstallFolder = check.folder;
    return true;
}

void CPropInstall::OnChangeInstallFolder() {
    if (!m_loadingControls) UpdateControls();
}

void CPropInstall::OnAdChoice() { UpdateControls(); }

void CPropInstall::UpdateControls() {
    UpdateData(TRUE);
    PostWizardButtons();
}

void CPropInstall::PostWizardButtons() { ::PostWizardButtons(*this, PSWIZB_BACK | PSWIZB_FINISH); }

bool CPropInstall::InstallFiles() {
    InstallChoices choices = {m_strInstallFolder, m_nAdChoice, m_nAdRuntimeState};
    bool installed = ::InstallFiles(choices, SetupState().m_payload);
    // The engine gave the folder its trailing backslash.
    m_strInstallFolder = choices.installFolder;
    return installed;
}
