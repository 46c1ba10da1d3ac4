#include "framework/afx_functions.h"

#include "framework/win_app.h"
#include "framework/wnd.h"

int AfxMessageBox(const char* text, UINT type, UINT /*helpId*/) {
    if ((type & MB_ICONMASK) == 0) {
        UINT buttons = type & MB_TYPEMASK;
        if (buttons == MB_OK || buttons == MB_OKCANCEL) type |= MB_ICONEXCLAMATION;
        if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) type |= MB_ICONQUESTION;
    }
    CWinApp* app = AfxGetApp();
    HWND owner = (app && app->m_pMainWnd) ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
    const char* caption = app ? app->m_pszAppName : "";
    return MessageBoxA(owner, text, caption, type);
}

const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    static char name[64];
    HINSTANCE instance = AfxGetInstanceHandle();
    wsprintfA(name, "Afx:%x:%x:%x:%x:%x", reinterpret_cast<UINT_PTR>(instance), classStyle,
              reinterpret_cast<UINT_PTR>(cursor), reinterpret_cast<UINT_PTR>(background),
              reinterpret_cast<UINT_PTR>(icon));

    WNDCLASSA existing;
    if (GetClassInfoA(instance, name, &existing)) return name;

    WNDCLASSA windowClass = {};
    windowClass.style = classStyle;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = cursor;
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);
    return name;
}
