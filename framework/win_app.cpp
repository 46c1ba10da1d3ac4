#include "framework/win_app.h"

#include <string.h>

#include "framework/system_library.h"

namespace {
CWinApp* g_app = nullptr;

// "C:\dir\Setup.exe" -> "Setup"
void BaseNameWithoutExtension(const char* path, char* name, int size) {
    const char* start = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '\\' || *p == '/' || *p == ':') start = p + 1;
    }
    int length = 0;
    while (start[length] && length < size - 1) {
        name[length] = start[length];
        ++length;
    }
    name[length] = 0;
    char* dot = strrchr(name, '.');
    if (dot) *dot = 0;
}
}  // namespace

CWinApp::CWinApp(const char* appName)
    : m_pszAppName(appName), m_hInstance(nullptr), m_pMainWnd(nullptr), m_quitCode(0) {
    g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return m_quitCode; }

int CWinApp::Run() {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    m_quitCode = static_cast<int>(message.wParam);
    return ExitInstance();
}

CWinApp* AfxGetApp() { return g_app; }

HINSTANCE AfxGetInstanceHandle() { return g_app ? g_app->m_hInstance : GetModuleHandleA(nullptr); }

int AfxWinMain(HINSTANCE instance) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return -1;
    app->m_hInstance = instance;
    AfxRestrictDllSearch();
    if (app->m_pszAppName == nullptr) {
        char path[MAX_PATH];
        DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
        path[length < MAX_PATH ? length : MAX_PATH - 1] = 0;
        BaseNameWithoutExtension(path, app->m_defaultAppName, MAX_PATH);
        app->m_pszAppName = app->m_defaultAppName;
    }
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
}
