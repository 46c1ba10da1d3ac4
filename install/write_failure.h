// The first thing an installation could not write, so that its failure
// message says what failed and why instead of guessing.
#pragma once

#include <windows.h>

#include "framework/cstring.h"

class WriteFailure {
public:
    WriteFailure() : m_error(ERROR_SUCCESS) {}

    // Keeps the first failure only: later ones often follow from it.
    // error 0 (a write that stopped without the system saying why) counts
    // as a write fault.
    void Note(const CString& what, DWORD error);
    bool Happened() const { return !m_what.IsEmpty(); }

    // The heading (the installation's failure text unless given), then the
    // path or key and the system's reason.
    CString Message(const char* heading = nullptr) const;

private:
    CString m_what;  // a file's full path, or a registry key or value
    DWORD m_error;
};
