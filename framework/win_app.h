// CWinApp: the one application object. The entry point calls InitInstance;
// TRUE runs the message loop, FALSE skips it; ExitInstance always follows and
// its result is the process's exit code.
#pragma once

#include <windows.h>

class CWnd;

class CWinApp {
public:
    // appName null: the executable's base name ("Setup" for Setup.exe) is used.
    explicit CWinApp(const char* appName = nullptr);
    virtual ~CWinApp();

    // What you override
    // Called once after the entry point has set up the application object.
    virtual BOOL InitInstance();
    // Called last in every run; the result becomes the exit code.
    virtual int ExitInstance();

    // What you call
    // The message loop; runs until WM_QUIT, then calls ExitInstance.
    int Run();
    // The 3-D look is the system's own since Windows 95; kept for callers.
    BOOL Enable3dControls() { return TRUE; }

    const char* m_pszAppName;
    HINSTANCE m_hInstance;
    CWnd* m_pMainWnd;

private:
    friend int AfxWinMain(HINSTANCE instance);

    char m_defaultAppName[MAX_PATH];
    int m_quitCode;
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
// Runs the application object: the body of the program's entry point.
int AfxWinMain(HINSTANCE instance);
