#include "uninstall/owner_window.h"

#include "framework/afx.h"

HWND CreateOwnerWindow() {
    const char* windowClass = AfxRegisterWndClass(CS_GLOBALCLASS);
    return CreateWindowExA(0, windowClass, "", 0, 0, 0, 0, 0, nullptr, nullptr, AfxGetInstanceHandle(), nullptr);
}

void DestroyOwnerWindow(CWnd& owner) {
    HWND window = owner.Detach();
    if (window) DestroyWindow(window);
}
