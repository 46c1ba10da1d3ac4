#include "app/setup_app.h"

#include "core/command_line.h"
#include "core/constants.h"
#include "core/exit_codes.h"
#include "core/run_choice.h"
#include "core/setup_lock.h"
#include "core/unattended_options.h"
#include "install/unattended_install.h"
#include "res/resource.h"
#include "ui/main_frame.h"
#include "uninstall/cleanup_run.h"
#include "uninstall/uninstall_run.h"

CSetupApp theApp;

CSetupState& SetupState() { return theApp; }

CSetupApp::CSetupApp() : m_exitCode(kExitDone) {}

CSetupApp::~CSetupApp() {}

BOOL CSetupApp::InitInstance() {
    m_exitCode = ChooseAndRun();
    // m_installMode stays false in every other run.
    return m_installMode && StartInstallRun();
}

// The run this process performs, as an exit code; the install run only
// sets m_installMode and leaves the wizard to the message loop.
int CSetupApp::ChooseAndRun() {
    const char* commandLine = GetCommandLineA();
    int pieceCount = SplitCommandLine(commandLine).count;

    // "/S" asks for no window at all: no frame, wizard or message box. It
    // comes first, so that a quoted folder ("/D=\"C:\...\"") never reads as
    // the cleanup copy's command line.
    const UnattendedOptions unattended = ParseUnattendedOptions(commandLine);
    if (unattended.unattended) pieceCount = 1;
    if (IsCleanupCommandLine(pieceCount)) {
        JoinSetupLock();
        return RunCleanup();
    }

    // A damaged installer installs nothing; nor may it fall back to the
    // uninstall run, which a bare stub would take.
    if (!LoadPayload()) {
        if (!unattended.unattended) AfxMessageBox(TEXT_DAMAGED_INSTALLER, MB_OK | MB_ICONERROR);
        return kExitDamaged;
    }
    // After the payload: a damaged copy writes nothing and may say so
    // whatever else runs.
    if (!TakeSetupLock()) {
        if (!unattended.unattended) AfxMessageBox(TEXT_ALREADY_RUNNING, MB_OK);
        return kExitRefused;
    }
    // A script that asks for something this program does not offer gets
    // nothing rather than a guess.
    if (unattended.malformed) return kExitRefused;
    if (ChooseRun(pieceCount, m_payload.GetSize()) == SetupRun::Uninstall) return RunUninstall(unattended.unattended);
    if (unattended.unattended) return RunUnattendedInstall(unattended, m_payload);
    m_installMode = true;
    return kExitDone;
}

int CSetupApp::ExitInstance() {
    m_payload.ReleaseElements();
    int loopCode = CWinApp::ExitInstance();
    return m_exitCode != kExitDone ? m_exitCode : loopCode;
}

BOOL CSetupApp::StartInstallRun() {
    Enable3dControls();
    // The pages and dialogs hold rich edit controls.
    AfxInitRichEdit();
    // Balanced by the backdrop when the wizard ends.
    CoInitialize(nullptr);

    CMainFrame* frame = new CMainFrame;
    m_pMainWnd = frame;
    // A frame that cannot be created would leave an invisible process
    // waiting in the message loop for ever: end the run instead.
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr)) {
        if (m_pMainWnd == frame) delete frame;  // not yet deleted by its own destruction
        m_pMainWnd = nullptr;
        CoUninitialize();
        return FALSE;
    }
    // The menu resource holds one placeholder item: the frame keeps an
    // empty menu bar.
    DeleteMenu(frame->GetMenu(), 0, MF_BYPOSITION);
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    frame->UpdateWindow();
    return TRUE;
}
