// Finding and driving the program's windows by window messages, the way a
// user's clicks and typing would reach them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/wine/driver/process.h"

// A visible top-level window with this caption (and class, when given) that
// belongs to processId (any process when 0), or null after the deadline.
HWND WaitForWindow(const std::string& caption, const std::string& className, DWORD processId, DWORD timeoutMs);

// Message boxes are dialogs of class "#32770".
HWND WaitForMessageBox(const std::string& caption, DWORD processId, DWORD timeoutMs);

// The text a message box shows (its static text control).
std::string MessageBoxText(HWND messageBox);

// Clicks the button with this control id (BM_CLICK, as a mouse click would).
bool PressButton(HWND dialog, int controlId);

// Sends WM_COMMAND for a button id, for dialogs whose buttons are hidden or
// disabled (message boxes with a single OK button use IDOK this way too).
void SendCommand(HWND dialog, int controlId);

bool SetControlText(HWND dialog, int controlId, const std::string& text);
// The text of a dialog's control, by WM_GETTEXT (see ControlText).
std::string GetControlText(HWND dialog, int controlId);
// A top-level window's caption, as its title bar shows it.
std::string WindowText(HWND window);
// Any window's text by WM_GETTEXT, which reaches controls of other processes
// (GetWindowText does not ask them, and misses what a rich edit holds); empty
// when the window does not answer within 5 s. Cut at the first NUL.
std::string ControlText(HWND window);
std::string WindowClassName(HWND window);

// Styles and places, readable for windows of any process.
LONG WindowStyle(HWND window);
LONG WindowExStyle(HWND window);
RECT WindowRectangle(HWND window);        // screen coordinates
RECT ClientRectangleOnScreen(HWND window);

// A direct child window as a test compares it.
struct ChildControl {
    HWND window = nullptr;
    int id = 0;
    std::string className;
    std::string text;  // by WM_GETTEXT
    LONG style = 0;
    bool visible = false;
    bool enabled = false;
    RECT rectangle = {};  // screen coordinates
};
// The direct children of parent, in z order (the order of the template).
std::vector<ChildControl> ChildControls(HWND parent);

// The visible top-level windows of processId (of every process when 0).
std::vector<HWND> TopLevelWindows(DWORD processId);

// The first visible top-level window of processId (any when 0) for which
// matches(window) holds, polled until the deadline; null then.
template <typename Predicate>
HWND WaitForTopLevelWhere(Predicate matches, DWORD processId, DWORD timeoutMs);

// True once no top-level window with this caption remains, within the deadline.
bool WaitForWindowGone(const std::string& caption, DWORD processId, DWORD timeoutMs);

// Clicks the title bar's close box (a posted SC_CLOSE, as Windows sends it).
void PressCloseBox(HWND window);

// The window with the keyboard focus in the thread that owns window.
HWND FocusedWindow(HWND window);
// A key pressed and released (VK_ESCAPE, VK_TAB, VK_RETURN, ...), posted to
// the focused window of window's thread (its active window when nothing has
// the focus), so that the dialog's own message loop sees it as it sees
// typing. Without modifiers: Shift+Tab is not typed.
bool PressKey(HWND window, WORD virtualKey);

template <typename Predicate>
HWND WaitForTopLevelWhere(Predicate matches, DWORD processId, DWORD timeoutMs) {
    HWND found = nullptr;
    WaitUntil([&] {
        for (HWND window : TopLevelWindows(processId))
            if (matches(window)) return (found = window) != nullptr;
        return false;
    }, timeoutMs);
    return found;
}
