// The one map from window handle to CWnd object. Every framework window is
// entered here when it gets its handle and removed when it loses it.
//
// A list through the objects themselves (CWnd::m_pNextMapped): the program
// has a handful of windows at a time, and a list needs no memory of its own,
// so entering a window cannot fail.
#pragma once

#include <windows.h>

class CWnd;

// Enters an object whose m_hWnd is set; it is found first from now on.
void WindowMapAdd(CWnd* object);
// Takes the object out; nothing happens when it is not in the map.
void WindowMapRemove(CWnd* object);
// The object entered for the handle, or null.
CWnd* WindowMapFind(HWND window);
