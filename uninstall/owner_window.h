// The hidden top-level window that owns the uninstall and cleanup runs'
// message boxes (those runs have no main window of their own).
#pragma once

#include <windows.h>

class CWnd;

// A new window that is never shown: no title, no style, size 0.
HWND CreateOwnerWindow();

// Detaches the run's owner window from its CWnd and destroys it.
void DestroyOwnerWindow(CWnd& owner);
