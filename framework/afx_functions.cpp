#include "framework/afx_functions.h"

#include "framework/system_library.h"
#include "framework/win_app.h"
#include "framework/wnd.h"

// The program's code runs inside AfxWinMain, which runs only with an
// application object, so the functions here ask it without a null test.
int AfxShowMessageBox(const char* text, UINT type) {
    return MessageBoxA(AfxGetSafeOwner(), text, AfxGetApp()->m_pszAppName, type);
}

const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    static char name[64];
    HINSTANCE instance = AfxGetInstanceHandle();
    wsprintfA(name, "Afx:%x:%x:%x:%x:%x", reinterpret_cast<UINT_PTR>(instance), classStyle,
              reinterpret_cast<UINT_PTR>(cursor), reinterpret_cast<UINT_PTR>(background),
              reinterpret_cast<UINT_PTR>(icon));

    // A class registered before (the same attributes) stays as it is: the
    // second registration fails and changes nothing.
    WNDCLASSA windowClass = {};
    windowClass.style = classStyle;
    windowClass.lpfnWndProc = &CWnd::WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = cursor;
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);
    return name;
}

const char* AfxRegisterDefaultWndClass(HBRUSH background) {
    return AfxRegisterWndClass(CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW), background);
}

CWnd* AfxGetMainWnd() { return AfxGetApp()->m_pMainWnd; }

BOOL AfxInitRichEdit() {
    // Never freed, so it stays for the life of the process: its window
    // class must outlive every dialog that uses it. A second call finds the
    // loaded library again.
    return AfxLoadSystemLibrary("riched32.dll") != nullptr;
}

BOOL AfxFullPath(char* buffer, const char* name) {
    DWORD length = GetFullPathNameA(name, MAX_PATH, buffer, nullptr);
    if (length == 0 || length >= MAX_PATH) {
        buffer[0] = 0;
        return FALSE;
    }
    return TRUE;
}
