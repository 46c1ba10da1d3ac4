// Finding and driving the program's windows by window messages, the way a
// user's clicks and typing would reach them.
#pragma once

#include <windows.h>

#include <string>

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
std::string GetControlText(HWND dialog, int controlId);
std::string WindowText(HWND window);

// True once no top-level window with this caption remains, within the deadline.
bool WaitForWindowGone(const std::string& caption, DWORD processId, DWORD timeoutMs);
