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

int CMainFrame::OnCreate(LPCREATESTRUCT createStruct) {
    if (CFrameWnd::OnCreate(createStruct) == -1) return -1;
    RECT empty = {0, 0, 0, 0};
    if (!m_wndBackdrop.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, empty, this,
                              AFX_IDW_PANE_FIRST, nullptr))
        return -1;
    return 0;
}

void CMainFrame::OnSetFocus(HWND) { m_wndBackdrop.SetFocus(); }

BOOL CMainFrame::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
    if (m_wndBackdrop.OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}
