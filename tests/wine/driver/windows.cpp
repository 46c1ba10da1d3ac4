#include "tests/wine/driver/windows.h"

namespace {
struct Search {
    const std::string* caption;
    const std::string* className;
    DWORD processId;
    HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM parameter) {
    Search* search = reinterpret_cast<Search*>(parameter);
    if (!IsWindowVisible(window)) return TRUE;
    if (search->processId) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != search->processId) return TRUE;
    }
    if (WindowText(window) != *search->caption) return TRUE;
    if (!search->className->empty()) {
        char name[256] = {};
        GetClassNameA(window, name, sizeof(name));
        if (*search->className != name) return TRUE;
    }
    search->found = window;
    return FALSE;
}

HWND FindTopLevel(const std::string& caption, const std::string& className, DWORD processId) {
    Search search = {&caption, &className, processId, nullptr};
    EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL CALLBACK FindStaticText(HWND child, LPARAM parameter) {
    if (lstrcmpiA(WindowClassName(child).c_str(), "Static") != 0) return TRUE;
    std::string text = ControlText(child);
    if (text.empty()) return TRUE;
    *reinterpret_cast<std::string*>(parameter) = text;
    return FALSE;
}

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM parameter) {
    auto* found = reinterpret_cast<std::pair<DWORD, std::vector<HWND>>*>(parameter);
    if (!IsWindowVisible(window)) return TRUE;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (found->first == 0 || owner == found->first) found->second.push_back(window);
    return TRUE;
}

const UINT kAnswerTimeoutMs = 5000;
}  // namespace

std::string WindowText(HWND window) {
    int length = GetWindowTextLengthA(window);
    std::string text(length + 1, '\0');
    GetWindowTextA(window, &text[0], length + 1);
    text.resize(lstrlenA(text.c_str()));
    return text;
}

HWND WaitForWindow(const std::string& caption, const std::string& className, DWORD processId, DWORD timeoutMs) {
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindTopLevel(caption, className, processId)) != nullptr; }, timeoutMs);
    return found;
}

HWND WaitForMessageBox(const std::string& caption, DWORD processId, DWORD timeoutMs) {
    return WaitForWindow(caption, "#32770", processId, timeoutMs);
}

std::string MessageBoxText(HWND messageBox) {
    std::string text;
    EnumChildWindows(messageBox, FindStaticText, reinterpret_cast<LPARAM>(&text));
    return text;
}

bool PressButton(HWND dialog, int controlId) {
    HWND button = GetDlgItem(dialog, controlId);
    if (!button) return false;
    // Posted, not sent: the click may open a modal loop in the program under test.
    PostMessageA(button, BM_CLICK, 0, 0);
    return true;
}

void SendCommand(HWND dialog, int controlId) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(controlId, BN_CLICKED), 0);
}

bool SetControlText(HWND dialog, int controlId, const std::string& text) {
    HWND control = GetDlgItem(dialog, controlId);
    return control && SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string GetControlText(HWND dialog, int controlId) {
    HWND control = GetDlgItem(dialog, controlId);
    return control ? ControlText(control) : std::string();
}

std::string ControlText(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &length))
        return std::string();
    // Room to spare: a rich edit may count its line ends differently here.
    std::string text(length * 2 + 2, '\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]), SMTO_ABORTIFHUNG,
                             kAnswerTimeoutMs, &copied))
        return std::string();
    text.resize(lstrlenA(text.c_str()));
    return text;
}

std::string WindowClassName(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof(name));
    return name;
}

LONG WindowStyle(HWND window) { return GetWindowLongA(window, GWL_STYLE); }

LONG WindowExStyle(HWND window) { return GetWindowLongA(window, GWL_EXSTYLE); }

RECT WindowRectangle(HWND window) {
    RECT rectangle = {};
    GetWindowRect(window, &rectangle);
    return rectangle;
}

RECT ClientRectangleOnScreen(HWND window) {
    RECT rectangle = {};
    GetClientRect(window, &rectangle);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rectangle), 2);
    return rectangle;
}

std::vector<ChildControl> ChildControls(HWND parent) {
    std::vector<ChildControl> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        ChildControl control;
        control.window = child;
        control.id = GetDlgCtrlID(child);
        control.className = WindowClassName(child);
        control.text = ControlText(child);
        control.style = WindowStyle(child);
        control.visible = IsWindowVisible(child) != FALSE;
        control.enabled = IsWindowEnabled(child) != FALSE;
        control.rectangle = WindowRectangle(child);
        children.push_back(control);
    }
    return children;
}

std::vector<HWND> TopLevelWindows(DWORD processId) {
    std::pair<DWORD, std::vector<HWND>> found(processId, {});
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&found));
    return found.second;
}

void PressCloseBox(HWND window) { PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

bool WaitForWindowGone(const std::string& caption, DWORD processId, DWORD timeoutMs) {
    return WaitUntil([&] { return FindTopLevel(caption, "", processId) == nullptr; }, timeoutMs);
}

HWND FocusedWindow(HWND window) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

bool PressKey(HWND window, WORD virtualKey) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return false;
    // With nothing focused, Windows gives the keys to the active window.
    HWND focused = info.hwndFocus ? info.hwndFocus : info.hwndActive;
    if (!focused) return false;
    LPARAM scanCode = static_cast<LPARAM>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC)) << 16;
    // Repeat count 1; the release also carries the previous-state and transition bits.
    PostMessageA(focused, WM_KEYDOWN, virtualKey, scanCode | 1);
    PostMessageA(focused, WM_KEYUP, virtualKey, scanCode | 1 | 0xC0000000);
    return true;
}
