// The class library's free functions the program uses.
#pragma once

#include <windows.h>

class CWnd;

// AfxMessageBox's box, shown with the type as it is.
int AfxShowMessageBox(const char* text, UINT type);

// A message box captioned with the application's name and owned by the
// window the user is working in (AfxGetSafeOwner), so that a box shown while
// a modal wizard or dialog runs is modal over it. Like the class library it
// adds an icon when the type names none: an exclamation mark for OK boxes, a
// question mark for Yes/No boxes.
// Inline: every caller names its buttons as a constant, so the icon is
// chosen while compiling and only the box itself is a call.
inline int AfxMessageBox(const char* text, UINT type = MB_OK, UINT /*helpId*/ = 0) {
    if ((type & MB_ICONMASK) == 0) {
        UINT buttons = type & MB_TYPEMASK;
        if (buttons == MB_OK || buttons == MB_OKCANCEL) type |= MB_ICONEXCLAMATION;
        if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) type |= MB_ICONQUESTION;
    }
    return AfxShowMessageBox(text, type);
}

// Registers (once) and returns the name of a window class with these
// attributes, whose windows run through CWnd's window procedure. The name
// lives in a buffer that the next call reuses.
const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                HICON icon = nullptr);
// The class a window of ours gets when its PreCreateWindow names none:
// double clicks and the arrow cursor, on this background. A call, never
// inlined: CWnd and CFrameWnd share it.
__attribute__((noinline)) const char* AfxRegisterDefaultWndClass(HBRUSH background);

// The application's main window (the install run's frame), or null.
CWnd* AfxGetMainWnd();

// Makes the "RICHEDIT" window class available (the rich edit library, taken
// from the System folder). TRUE when it is.
BOOL AfxInitRichEdit();

// The full path of name, resolved against the current directory, into a
// buffer of MAX_PATH bytes. FALSE (and an empty buffer) when it does not fit.
BOOL AfxFullPath(char* buffer, const char* name);
