// The wizard's options page "Install files": the installation folder (typed
// or picked with Browse) and whether the advertising runtime comes along.
// Its Finish runs the installation engine and then the finish dialog.
#pragma once

#include "framework/controls.h"
#include "framework/cstring.h"
#include "framework/property_sheet.h"

class CPropInstall : public CPropertyPage {
    DECLARE_DYNAMIC(CPropInstall)

public:
    CPropInstall();

    // What you override
    // Binds the advertising radio and the folder field, then exchanges the
    // folder and the choice.
    void DoDataExchange(CDataExchange* exchange) override;
    // Once, when the sheet first shows the page: probes for an installed
    // advertising runtime and decides whether the choice is available.
    BOOL OnInitDialog() override;
    // Each time the page becomes current: Back and Finish enabled.
    BOOL OnSetActive() override;
    // Finish: the engine, then the finish dialog. -1 after a failure; any
    // non-zero result ends the wizard.
    BOOL OnWizardFinish() override;
    // The page's commands: Browse, typing in the folder field, the radios.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

    int m_nAdRuntimeState;  // the probe's result, 0 to 4
    CButton m_ctlAdSupported;
    CRichEditCtrl m_ctlInstallFolder;
    CString m_strInstallFolder;
    int m_nAdChoice;  // 0 with the advertising runtime, 1 without

private:
    void OnBrowse();
    void OnChangeInstallFolder();
    void OnAdChoice();
    // Controls into members, then Back and Finish enabled again.
    void UpdateControls();
    void PostWizardButtons();
    // The folder rules and, for a folder that holds someone else's files,
    // the user's consent; false (after saying why) keeps the page open.
    bool ConfirmInstallFolder();
    bool InstallFiles();

    // Set while members go into the controls: the folder field's change
    // notification must not read the radios back before they are set.
    bool m_loadingControls;
};
