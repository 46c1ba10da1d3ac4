#include "framework/frame_wnd.h"

#include "framework/afx_functions.h"
#include "framework/win_app.h"

CFrameWnd::CFrameWnd() {}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (cs.lpszClass == nullptr)
        cs.lpszClass = AfxRegisterDefaultWndClass(reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, void*) {
    HINSTANCE instance = AfxGetInstanceHandle();
    // Up to 255 characters, as a string resource holds; none when there is none.
    char* title = m_strTitle.GetBuffer(255);
    if (title) {
        title[0] = 0;
        LoadStringA(instance, resourceId, title, 256);
        m_strTitle.ReleaseBuffer();
    }
    HMENU menu = LoadMenuA(instance, MAKEINTRESOURCEA(resourceId));

    // The title is always the frame's own, so the flag has nothing left to
    // say; it must not reach Windows as a style bit.
    style &= ~FWS_ADDTOTITLE;
    // A frame that cannot be created ends the run (the program has one
    // frame), and the process's menus go with the process, so the menu is
    // not destroyed on its own then.
    if (!CreateEx(0, nullptr, m_strTitle, style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  parent ? parent->m_hWnd : nullptr, menu))
        return FALSE;
    HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(resourceId));
    if (icon) SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    return TRUE;
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE && wParam != SIZE_MINIMIZED) RecalcLayout();
    if (message == WM_NCDESTROY) {
        // A frame lives inside the application's run, so there is an
        // application object to ask.
        CWinApp* app = AfxGetApp();
        if (app->m_pMainWnd == this) {
            app->m_pMainWnd = nullptr;
            PostQuitMessage(0);
        }
        // Frames live on the heap and go with their window.
        delete this;
    }
    return result;
}

void CFrameWnd::RecalcLayout() {
    // Without a pane (a frame sized before it made one) the system refuses
    // the null handle, and nothing moves.
    HWND pane = GetDlgItem(AFX_IDW_PANE_FIRST);
    RECT client;
    GetClientRect(&client);
    SetWindowPos(pane, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}
