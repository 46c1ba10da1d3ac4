#include "framework/window_map.h"

#include <stdlib.h>

namespace {
struct Entry {
    HWND window;
    CWnd* object;
};

// Grows as needed; slots of destroyed windows are reused.
Entry* g_entries = nullptr;
int g_capacity = 0;

Entry* FindEntry(HWND window) {
    for (int i = 0; i < g_capacity; ++i)
        if (g_entries[i].window == window) return &g_entries[i];
    return nullptr;
}

bool Grow() {
    int grown = g_capacity ? g_capacity * 2 : 16;
    void* entries = realloc(g_entries, grown * sizeof(Entry));
    if (!entries) return false;
    g_entries = static_cast<Entry*>(entries);
    for (int i = g_capacity; i < grown; ++i) g_entries[i] = Entry{nullptr, nullptr};
    g_capacity = grown;
    return true;
}
}  // namespace

bool WindowMapAdd(HWND window, CWnd* object) {
    if (window == nullptr) return false;
    Entry* entry = FindEntry(window);
    if (!entry) entry = FindEntry(nullptr);
    if (!entry) {
        if (!Grow()) return false;
        entry = FindEntry(nullptr);
    }
    *entry = Entry{window, object};
    return true;
}

void WindowMapRemove(HWND window) {
    if (Entry* entry = window ? FindEntry(window) : nullptr) *entry = Entry{nullptr, nullptr};
}

CWnd* WindowMapFind(HWND window) {
    Entry* entry = window ? FindEntry(window) : nullptr;
    return entry ? entry->object : nullptr;
}
