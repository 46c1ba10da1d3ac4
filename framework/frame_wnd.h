// CFrameWnd: a top-level frame from one resource id (menu, icon, title
// string) whose pane, the child with id AFX_IDW_PANE_FIRST, always fills its
// client area. The frame that is the application's main window ends the
// message loop when it is destroyed; frames live on the heap and delete
// themselves then.
#pragma once

#include "framework/wnd.h"

// Frame style bit: the title is the frame's own ("TarnixFTP Setup"). Taken
// out before the style reaches Windows.
const DWORD FWS_ADDTOTITLE = 0x00008000L;

class CFrameWnd : public CWnd {
public:
    CFrameWnd();

    // What you override
    // The default gives the frame our frame class and a sunken client edge.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // WM_SIZE (unless minimised) lays the pane over the whole client area.
    // After the last message (WM_NCDESTROY) the main window posts the quit
    // message, and the frame deletes itself.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // What you call
    // Creates the frame with the menu, icon and title string of resourceId.
    BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, void* context = nullptr);
    // Sizes the pane to the client area.
    void RecalcLayout();

    CString m_strTitle;
};
