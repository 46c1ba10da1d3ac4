// The application object: decides once which run this process performs.
#pragma once

#include "core/setup_state.h"
#include "framework/afx.h"

// m_installMode and m_payload come from CSetupState.
class CSetupApp : public CWinApp, public CSetupState {
public:
    CSetupApp();
    ~CSetupApp() override;

    // Chooses and performs the run. TRUE only for the install run, whose
    // wizard then lives in the message loop; the other runs finish in here.
    BOOL InitInstance() override;
    // Releases every payload element's bytes, in element order; the result
    // is the run's exit code.
    int ExitInstance() override;

    // Reads this executable and appends its elements to m_payload; false
    // when the file cannot be read back intact.
    bool LoadPayload();

private:
    int ChooseAndRun();
    BOOL StartInstallRun();

    int m_exitCode;  // the process's exit code, one of core/exit_codes.h
};

extern CSetupApp theApp;
