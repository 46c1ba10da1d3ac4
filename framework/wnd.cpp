#include "framework/wnd.h"

#include "framework/win_app.h"
#include "framework/window_map.h"

CWnd::CWnd() : m_hWnd(nullptr) {}

CWnd::~CWnd() {
    if (m_hWnd) DestroyWindow();
}

BOOL CWnd::Attach(HWND window) {
    if (window == nullptr || m_hWnd != nullptr) return FALSE;
    m_hWnd = window;
    WindowMapAdd(window, this);
    return TRUE;
}

HWND CWnd::Detach() {
    HWND window = m_hWnd;
    if (window) WindowMapRemove(window);
    m_hWnd = nullptr;
    return window;
}

BOOL CWnd::DestroyWindow() {
    HWND window = Detach();
    return window ? ::DestroyWindow(window) : FALSE;
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
    if (caption == nullptr) caption = AfxGetApp() ? AfxGetApp()->m_pszAppName : "";
    return ::MessageBoxA(m_hWnd, text, caption, type);
}

CWnd* CWnd::FromHandlePermanent(HWND window) { return WindowMapFind(window); }
