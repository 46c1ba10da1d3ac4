#include "framework/wnd.h"

#include "framework/afx_functions.h"
#include "framework/win_app.h"
#include "framework/window_map.h"

namespace {
// The object waiting for the next window this thread creates. The program
// has one user-interface thread, so one slot is enough.
CWnd* g_pendingWindow = nullptr;

// FromHandle's wrapper for handles that are not ours.
CWnd* TemporaryWrapper(HWND window);
}  // namespace

void AfxHookWindowCreate(CWnd* window) { g_pendingWindow = window; }

CWnd* AfxTakePendingWindow() {
    CWnd* window = g_pendingWindow;
    g_pendingWindow = nullptr;
    return window;
}

HWND AfxGetSafeOwner() {
    CWnd* main = AfxGetMainWnd();
    // Null for a handle that is no window (any more, or not yet: a null
    // one), as for none.
    HWND popup = main ? GetLastActivePopup(main->m_hWnd) : nullptr;
    return popup ? popup : GetActiveWindow();
}

CWnd::CWnd() : m_hWnd(nullptr), m_superProc(nullptr), m_pNextMapped(nullptr) {}

void CWnd::DestroyOwnedWindow() {
    // (A null handle finds no object in the map.)
    if (FromHandlePermanent(m_hWnd) == this) {
        ::DestroyWindow(m_hWnd);
        // Whatever the procedure did not get to (a subclassed window that
        // never passed WM_NCDESTROY on) must not leave a dangling entry.
        WindowMapRemove(this);
    }
}

CWnd* CWnd::AttachedOrPending(HWND window) {
    CWnd* object = FromHandlePermanent(window);
    if (object) return object;
    // The pending object has no window yet (the program creates each
    // window of an object only while it has none), so the attach succeeds.
    object = AfxTakePendingWindow();
    if (object) object->Attach(window);
    return object;
}

LRESULT CALLBACK CWnd::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The first message of a window created through CreateEx (for an
    // overlapped window WM_GETMINMAXINFO, before WM_NCCREATE) attaches it.
    CWnd* object = AttachedOrPending(window);
    if (!object) return ::DefWindowProcA(window, message, wParam, lParam);
    return object->WindowProc(message, wParam, lParam);
}

void CWnd::OnFinalMessage() {
    WindowMapRemove(this);
    m_hWnd = nullptr;
    m_superProc = nullptr;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && OnCommand(wParam, lParam)) return 0;
    LRESULT result = DefWindowProc(message, wParam, lParam);
    if (message == WM_NCDESTROY) OnFinalMessage();
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // One call for both: CallWindowProcA calls a plain procedure as it is.
    return CallWindowProcA(m_superProc ? m_superProc : &::DefWindowProcA, m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (cs.lpszClass == nullptr) cs.lpszClass = AfxRegisterDefaultWndClass(nullptr);
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) { return OnCmdMsg(LOWORD(wParam), HIWORD(wParam), nullptr, nullptr); }

BOOL CWnd::OnCmdMsg(UINT, int, void*, AFX_CMDHANDLERINFO*) { return FALSE; }

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, void*) {
    return CreateEx(0, className, windowName, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, void* param) {
    CREATESTRUCT cs;  // every field is set below
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = style;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = menuOrId;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = param;
    if (!PreCreateWindow(cs)) return FALSE;

    AfxHookWindowCreate(this);
    HWND window = CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // A class whose procedure is not ours never took the object.
    CWnd* untaken = AfxTakePendingWindow();
    if (!window) return FALSE;
    if (untaken == this) Attach(window);
    return m_hWnd == window;
}

BOOL CWnd::DestroyWindow() {
    // The map entry goes on WM_NCDESTROY, so WM_DESTROY still reaches us.
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

// Every caller hands over a window that exists: a procedure's, the sheet's,
// or one CreateEx has tested.
BOOL CWnd::Attach(HWND window) {
    if (m_hWnd != nullptr) return FALSE;
    m_hWnd = window;
    WindowMapAdd(this);
    return TRUE;
}

HWND CWnd::Detach() {
    HWND window = m_hWnd;
    WindowMapRemove(this);
    m_hWnd = nullptr;
    return window;
}

BOOL CWnd::SubclassWindow(HWND window) {
    if (!Attach(window)) return FALSE;
    m_superProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::WindowProcedure)));
    return TRUE;
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
    if (caption == nullptr) caption = AfxGetApp() ? AfxGetApp()->m_pszAppName : "";
    return ::MessageBoxA(m_hWnd, text, caption, type);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

// The messages GetWindowTextA sends to a window of this process.
void CWnd::GetWindowText(CString& text) const {
    int length = static_cast<int>(SendMessage(WM_GETTEXTLENGTH));
    char* buffer = text.GetBuffer(length);
    if (!buffer) return;
    buffer[0] = 0;
    SendMessage(WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(buffer));
    text.ReleaseBuffer();
}

void CWnd::CenterWindow() {
    RECT area, ownerRect, window;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    const RECT* around = &area;
    // A top-level window's "parent" field is its owner; asked like the
    // style, it needs no other query.
    HWND owner = reinterpret_cast<HWND>(GetWindowLongA(m_hWnd, GWL_HWNDPARENT));
    // Visible and not minimised, as its style says: an owner is a top-level window.
    if (owner && (GetWindowLongA(owner, GWL_STYLE) & (WS_VISIBLE | WS_MINIMIZE)) == WS_VISIBLE &&
        GetWindowRect(owner, &ownerRect))
        around = &ownerRect;
    GetWindowRect(m_hWnd, &window);
    int width = window.right - window.left, height = window.bottom - window.top;
    int x = (around->left + around->right - width) / 2, y = (around->top + around->bottom - height) / 2;
    if (x + width > area.right) x = area.right - width;
    if (y + height > area.bottom) y = area.bottom - height;
    if (x < area.left) x = area.left;
    if (y < area.top) y = area.top;
    SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CWnd* CWnd::FromHandlePermanent(HWND window) { return WindowMapFind(window); }

CWnd* CWnd::FromHandle(HWND window) {
    CWnd* object = FromHandlePermanent(window);
    return object ? object : TemporaryWrapper(window);
}

namespace {
CWnd* TemporaryWrapper(HWND window) {
    static CWnd* wrapper = new CWnd;
    wrapper->m_hWnd = window;
    return window ? wrapper : nullptr;
}
}  // namespace
