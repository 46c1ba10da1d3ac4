// CWnd: a window handle plus the object that gives the window behaviour.
// For now it wraps handles the program made itself (Attach/Detach) and sends
// them messages; the class's own window procedure arrives with the wizard.
#pragma once

#include <windows.h>

class CWnd {
public:
    CWnd();
    virtual ~CWnd();

    // What you call
    BOOL Attach(HWND window);  // adopt a handle made elsewhere
    HWND Detach();             // give it back without destroying it
    HWND GetSafeHwnd() const { return m_hWnd; }
    virtual BOOL DestroyWindow();
    int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);

    // The object attached to a handle, or null when the handle is not ours.
    static CWnd* FromHandlePermanent(HWND window);

    HWND m_hWnd;

private:
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
};
