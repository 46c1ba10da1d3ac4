#include "ui/main_frame.h"

IMPLEMENT_DYNAMIC(CMainFrame)

CMainFrame::CMainFrame() {}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    cs.style = WS_MAXIMIZE;
    cs.lpszClass = AfxRegisterWndClass(0);
    return TRUE;
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            if (CFrameWnd::WindowProc(message, wParam, lParam) == -1) return -1;
            return OnCreate();
        case WM_SETFOCUS:
            OnSetFocus();
            return 0;
        default:
            return CFrameWnd::WindowProc(message, wParam, lParam);
    }
}

LRESULT CMainFrame::OnCreate() {
    RECT empty = {0, 0, 0, 0};
    if (!m_wndBackdrop.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, empty, this,
                              AFX_IDW_PANE_FIRST, nullptr))
        return -1;
    return 0;
}

void CMainFrame::OnSetFocus() { m_wndBackdrop.SetFocus(); }

BOOL CMainFrame::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
    if (m_wndBackdrop.OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}
