// The install run's one top-level window: maximized over the whole screen,
// without system menu or sizing border, its client area filled by the
// backdrop, which also runs the wizard.
#pragma once

#include "framework/afx.h"
#include "ui/backdrop_wnd.h"

class CMainFrame : public CFrameWnd {
    DECLARE_DYNAMIC(CMainFrame)
public:
    CMainFrame();

    // What it overrides
    // Maximized and nothing else: whatever style the caller asked for, no
    // client edge, a plain window class.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Commands go to the backdrop first.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    // The message map: WM_CREATE to OnCreate, WM_SETFOCUS to OnSetFocus.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CBackdropWnd m_wndBackdrop;

private:
    // Creates the backdrop as the frame's pane; -1 fails the frame's creation.
    LRESULT OnCreate();
    // The frame never keeps the focus: the backdrop takes it.
    void OnSetFocus();
};
