// The class library's free functions the program uses.
#pragma once

#include <windows.h>

class CWnd;

// A message box captioned with the application's name and owned by the
// window the user is working in (AfxGetSafeOwner), so that a box shown while
// a modal wizard or dialog runs is modal over it. Like the class library it
// adds an icon when the type names none: an exclamation mark for OK boxes, a
// question mark for Yes/No boxes.
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);

// Registers (once) and returns the name of a window class with these
// attributes, whose windows run through CWnd's window procedure. The name
// lives in a buffer that the next call reuses.
const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                HICON icon = nullptr);

// The application's main window (the install run's frame), or null.
CWnd* AfxGetMainWnd();

// Makes the "RICHEDIT" window class available (the rich edit library, taken
// from the System folder). TRUE when it is.
BOOL AfxInitRichEdit();

// The full path of name, resolved against the current directory, into a
// buffer of MAX_PATH bytes. FALSE (and an empty buffer) when it does not fit.
BOOL AfxFullPath(char* buffer, const char* name);
