#include "core/protected_folders.h"

namespace {
// A folder as the system gives it (one of the Get...DirectoryA functions),
// then its short (8.3) form, as a path typed by hand may use it.
void LongAndShortForms(UINT(WINAPI* get)(char*, UINT), char* longForm, char* shortForm) {
    UINT length = get(longForm, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) longForm[0] = 0;
    length = longForm[0] ? GetShortPathNameA(longForm, shortForm, MAX_PATH) : 0;
    if (length == 0 || length >= MAX_PATH) shortForm[0] = 0;
}
}  // namespace

ProtectedFolders::ProtectedFolders() {
    LongAndShortForms(GetWindowsDirectoryA, m_forms[0], m_forms[1]);
    LongAndShortForms(GetSystemDirectoryA, m_forms[2], m_forms[3]);
    for (int i = 0; i < kCount; ++i) m_list[i] = m_forms[i];
}
