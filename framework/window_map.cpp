#include "framework/window_map.h"

#include "framework/wnd.h"

namespace {
CWnd* g_firstMapped = nullptr;
}  // namespace

void WindowMapAdd(CWnd* object) {
    object->m_pNextMapped = g_firstMapped;
    g_firstMapped = object;
}

void WindowMapRemove(CWnd* object) {
    for (CWnd** link = &g_firstMapped; *link; link = &(*link)->m_pNextMapped) {
        if (*link == object) {
            *link = object->m_pNextMapped;
            return;
        }
    }
}

// Every object in the map has a handle, so a null handle finds none.
CWnd* WindowMapFind(HWND window) {
    CWnd* object = g_firstMapped;
    while (object && object->m_hWnd != window) object = object->m_pNextMapped;
    return object;
}
