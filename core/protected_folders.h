// The Windows folder and the System folder, in every form a path may spell
// them (long and short), for the folder and record rules: nothing of the
// product is ever installed or removed there.
#pragma once

#include <windows.h>

class ProtectedFolders {
public:
    // Asks the system; a form it cannot give is left empty (the rules skip it).
    ProtectedFolders();

    const char* const* List() const { return m_list; }
    int Count() const { return kCount; }

private:
    static const int kCount = 4;
    char m_forms[kCount][MAX_PATH];
    const char* m_list[kCount];
};
