#include "framework/win_app.h"

#include <string.h>

#include "framework/system_library.h"

namespace {
CWinApp* g_app = nullptr;

// "C:\dir\Setup.exe" gives "Setup": the extension is cut off in place, and
// the name starts where the result points, inside the path. The path is the
// one the loader keeps for the module, a full path whose folders always end
// in a backslash (a drive's colon is followed by one), so the last backslash
// is where the name starts.
char* BaseNameWithoutExtension(char* path) {
    char* slash = strrchr(path, '\\');
    char* start = slash ? slash + 1 : path;
    char* dot = strrchr(start, '.');
    if (dot) *dot = 0;
    return start;
}
}  // namespace

// The one application object is a global, and static storage starts
// zero-filled: the handle, the main window and the quit code are null and
// zero before this runs, so they take no stores of their own.
CWinApp::CWinApp(const char* appName) : m_pszAppName(appName) { g_app = this; }

// Nothing to undo: the one application object is a global, destroyed only
// as the process ends, after the last call that could ask for it.
CWinApp::~CWinApp() {}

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

// The program's own module, which is what the entry point hands the
// application object too: asked of the system, it needs no application
// object.
HINSTANCE AfxGetInstanceHandle() { return GetModuleHandleA(nullptr); }

int AfxWinMain(HINSTANCE instance) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return -1;
    app->m_hInstance = instance;
    AfxRestrictDllSearch();
    if (app->m_pszAppName == nullptr) {
        // The buffer is the global application object's, zero-filled, and
        // the system may write all but its last byte: whether it ends the
        // path itself or not (older systems leave a cut-off path open), the
        // path ends by the last byte.
        char* name = app->m_defaultAppName;
        GetModuleFileNameA(nullptr, name, MAX_PATH - 1);
        app->m_pszAppName = BaseNameWithoutExtension(name);
    }
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
}
