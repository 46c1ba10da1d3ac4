#include "framework/window_map.h"

namespace {
// An installer has a handful of windows alive at once; a small table is enough.
constexpr int kMaxWindows = 64;

struct Entry {
    HWND window;
    CWnd* object;
};
Entry g_entries[kMaxWindows];
}  // namespace

void WindowMapAdd(HWND window, CWnd* object) {
    for (Entry& entry : g_entries) {
        if (entry.window == nullptr || entry.window == window) {
            entry.window = window;
            entry.object = object;
            return;
        }
    }
}

void WindowMapRemove(HWND window) {
    for (Entry& entry : g_entries) {
        if (entry.window == window) entry = Entry{nullptr, nullptr};
    }
}

CWnd* WindowMapFind(HWND window) {
    if (window == nullptr) return nullptr;
    for (const Entry& entry : g_entries) {
        if (entry.window == window) return entry.object;
    }
    return nullptr;
}
