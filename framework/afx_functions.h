// The class library's free functions the program uses.
#pragma once

#include <windows.h>

// A message box captioned with the application's name and owned by its main
// window. Like the class library it adds an icon when the type names none:
// an exclamation mark for OK boxes, a question mark for Yes/No boxes.
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);

// Registers (once) and returns the name of a window class with these
// attributes. The name lives in a buffer that the next call reuses.
const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                HICON icon = nullptr);
