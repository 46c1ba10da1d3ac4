#include "tests/wine/driver/windows.h"

#include "tests/wine/driver/process.h"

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
    char name[64] = {};
    GetClassNameA(child, name, sizeof(name));
    if (lstrcmpiA(name, "Static") != 0) return TRUE;
    std::string text = WindowText(child);
    if (text.empty()) return TRUE;
    *reinterpret_cast<std::string*>(parameter) = text;
    return FALSE;
}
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
    return control ? WindowText(control) : std::string();
}

bool WaitForWindowGone(const std::string& caption, DWORD processId, DWORD timeoutMs) {
    return WaitUntil([&] { return FindTopLevel(caption, "", processId) == nullptr; }, timeoutMs);
}
