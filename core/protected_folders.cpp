#include "core/protected_folders.h"

#include <windows.h>

namespace {
// The short (8.3) form, as a path typed by hand may use it.
CString ShortForm(const CString& path) {
    char shortPath[MAX_PATH];
    DWORD length = GetShortPathNameA(path, shortPath, MAX_PATH);
    return length > 0 && length < MAX_PATH ? CString(shortPath) : CString();
}

CString FolderFrom(UINT (WINAPI* get)(char*, UINT)) {
    char folder[MAX_PATH];
    UINT length = get(folder, MAX_PATH);
    return length > 0 && length < MAX_PATH ? CString(folder) : CString();
}
}  // namespace

ProtectedFolders::ProtectedFolders() {
    m_forms[0] = FolderFrom(GetWindowsDirectoryA);
    m_forms[1] = ShortForm(m_forms[0]);
    m_forms[2] = FolderFrom(GetSystemDirectoryA);
    m_forms[3] = ShortForm(m_forms[2]);
    for (int i = 0; i < kCount; ++i) m_list[i] = m_forms[i];
}
