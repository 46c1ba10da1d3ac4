#include "app/setup_app.h"

#include "core/command_line.h"
#include "core/constants.h"
#include "core/run_choice.h"
#include "uninstall/cleanup_run.h"
#include "uninstall/uninstall_run.h"

CSetupApp theApp;

CSetupApp::CSetupApp() : m_installMode(false) {}

CSetupApp::~CSetupApp() {}

BOOL CSetupApp::InitInstance() {
    m_installMode = true;
    int pieceCount = SplitCommandLine(GetCommandLineA()).count;

    if (IsCleanupCommandLine(pieceCount)) {
        m_installMode = false;
        RunCleanup();
        return FALSE;
    }

    // A damaged installer installs nothing; nor may it fall back to the
    // uninstall run, which a bare stub would take.
    if (!LoadPayload()) {
        m_installMode = false;
        AfxMessageBox(TEXT_DAMAGED_INSTALLER, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    if (ChooseRun(pieceCount, m_payload.GetSize()) == SetupRun::Uninstall) m_installMode = false;

    if (m_installMode) return StartInstallRun();

    RunUninstall();
    return FALSE;
}

int CSetupApp::ExitInstance() {
    m_payload.ReleaseElements();
    return CWinApp::ExitInstance();
}

BOOL CSetupApp::StartInstallRun() {
    // The wizard's frame is not part of this build yet: end at once, having
    // shown and changed nothing.
    m_installMode = false;
    return FALSE;
}
