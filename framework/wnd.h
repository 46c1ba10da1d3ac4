// CWnd: a window handle plus, for windows of our own classes, the object that
// gives the window behaviour.
//
// Every window the program creates through Create/CreateEx runs through one
// window procedure (CWnd::WindowProcedure). The object is attached to its
// handle on the window's first message, which arrives before WM_NCCREATE,
// and leaves the handle map on WM_NCDESTROY, in CWnd's WindowProc; a class
// whose objects live on the heap and own themselves (a frame) deletes the
// object when that call returns. Messages reach the object's
// WindowProc, each class's message map: it calls the class's own handler
// for each message it handles and passes the rest to its base class.
//
// A CWnd that is not in the handle map (a temporary from FromHandle) only
// wraps the handle: it never destroys it. Controls bound by DDX_Control are
// plain handle wrappers (framework/controls.h).
#pragma once

#include <windows.h>

#include "framework/cstring.h"
#include "framework/object.h"

struct AFX_CMDHANDLERINFO;  // never filled: command routing passes it on as it came

// The frame's pane: the child that the frame sizes to its whole client area.
const UINT AFX_IDW_PANE_FIRST = 0xE900;

class CWnd : public CObject {
public:
    CWnd();
    // Destroys the window only when this object owns it. Always inline: a
    // class in between (CDialog, CFrameWnd) then stores no vtable of its own
    // in its destructor that CWnd's replaces at once, and a vtable no object
    // is made with stays out of the program.
    __attribute__((always_inline)) ~CWnd() override { DestroyOwnedWindow(); }

    // What you override
    // Called with the CREATESTRUCT before the window is created; FALSE stops
    // the creation. The default gives a window without a class name ours.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // A command (id, notification code) offered along the routing chain;
    // TRUE when this object handled it. The default handles nothing.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);
    // Every message of the window: a class's message map. A class that
    // handles a message (WM_CREATE, WM_PAINT, ...) overrides this, calls its
    // own handler for that message and passes every other one to its base
    // class's. The default offers WM_COMMAND to OnCmdMsg and passes everything
    // else (WM_DESTROY too: a subclassed window's own procedure cleans up) to
    // DefWindowProc; after WM_NCDESTROY, the last message, the object leaves
    // the map and forgets its handle.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // What you call
    // A child window with this id (a style without WS_CHILD gets it).
    BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                UINT id, void* context = nullptr);
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                  int width, int height, HWND parent, HMENU menuOrId, void* param = nullptr);
    BOOL DestroyWindow();
    // WM_COMMAND: offered to OnCmdMsg as (id, notification code); TRUE when handled.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // The procedure a message not handled here goes to (the class's own
    // for a subclassed window, DefWindowProcA otherwise).
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Adopts a handle made elsewhere into the map. A call, never inlined:
    // four places attach.
    __attribute__((noinline)) BOOL Attach(HWND window);
    HWND Detach();             // give it back without destroying it
    // Routes an existing window's messages (a system dialog's) through this
    // object; its own procedure handles what the object leaves.
    BOOL SubclassWindow(HWND window);

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    HWND SetFocus() { return ::SetFocus(m_hWnd); }
    void GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
    void SetWindowText(const char* text) { SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }
    void GetWindowText(CString& text) const;
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    HMENU GetMenu() const { return ::GetMenu(m_hWnd); }
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    // Centres a top-level window over its owner (over the screen's work
    // area when it has none), kept inside the work area.
    void CenterWindow();

    // The object attached to a handle, or null when the handle is not ours.
    static CWnd* FromHandlePermanent(HWND window);
    // The attached object, or else a temporary wrapper that is valid until
    // the next call (enough to send the window a message).
    static CWnd* FromHandle(HWND window);

    // The one window procedure of our window classes.
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd;

protected:
    // Called by WindowProc and the dialog procedure when the window's last
    // message has been handled: the object leaves the map and forgets its
    // handle.
    void OnFinalMessage();
    // The object of a window, attaching the pending one (AfxHookWindowCreate)
    // on the window's first message; null for a window that is not ours.
    static CWnd* AttachedOrPending(HWND window);

    WNDPROC m_superProc;  // a subclassed window's own procedure, else null

private:
    void DestroyOwnedWindow();

    friend void WindowMapAdd(CWnd* object);
    friend void WindowMapRemove(CWnd* object);
    friend CWnd* WindowMapFind(HWND window);

    CWnd* m_pNextMapped;  // the next object in the handle map (window_map.cpp)

    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
};

// Sets the object that the next window created on this thread belongs to;
// its first message attaches it (see WindowProcedure).
void AfxHookWindowCreate(CWnd* window);
// Takes the pending object for a new window, or null.
CWnd* AfxTakePendingWindow();

// The window that should own a message box or dialog without an explicit
// owner: the main window's last active pop-up (so a wizard or dialog that
// runs modally over the frame owns it), or the active window.
HWND AfxGetSafeOwner();
