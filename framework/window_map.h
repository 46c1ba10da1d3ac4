// The one map from window handle to CWnd object. Every framework window is
// entered here when it gets its handle and removed when it loses it.
#pragma once

#include <windows.h>

class CWnd;

// False only when memory for a new entry cannot be had.
bool WindowMapAdd(HWND window, CWnd* object);
void WindowMapRemove(HWND window);
CWnd* WindowMapFind(HWND window);
