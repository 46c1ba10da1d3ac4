// Control wrappers: a handle and a few one-line calls, apart from CWnd, the
// class that gives a window behaviour (no virtual functions, no handle map).
// DDX_Control binds them to a dialog's controls; they never own the control.
#pragma once

#include <windows.h>

#include <richedit.h>

class CControl {
public:
    CControl() : m_hWnd(nullptr) {}

    operator HWND() const { return m_hWnd; }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    HWND SetFocus() { return ::SetFocus(m_hWnd); }

    HWND m_hWnd;
};

class CButton : public CControl {
public:
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, check); }
};

// The rich edit control of the "RICHEDIT" window class (AfxInitRichEdit).
class CRichEditCtrl : public CControl {
public:
    // start -1 removes the selection; (0, -1) selects everything.
    void SetSel(long start, long end);
    // The background colour: the system's window colour when useSystemColor.
    COLORREF SetBackgroundColor(BOOL useSystemColor, COLORREF color) {
        return static_cast<COLORREF>(SendMessage(EM_SETBKGNDCOLOR, useSystemColor, color));
    }
    // Device null and width 0: lines wrap at the control's own width.
    BOOL SetTargetDevice(HDC device, long lineWidth) {
        return static_cast<BOOL>(SendMessage(EM_SETTARGETDEVICE, reinterpret_cast<WPARAM>(device), lineWidth));
    }
    DWORD GetEventMask() const { return static_cast<DWORD>(SendMessage(EM_GETEVENTMASK)); }
    DWORD SetEventMask(DWORD mask) { return static_cast<DWORD>(SendMessage(EM_SETEVENTMASK, 0, mask)); }
};
