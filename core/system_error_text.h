// The system's own words for an error code, for messages that say why
// something failed.
#pragma once

#include <windows.h>

#include "framework/cstring.h"

// The text Windows gives for code (one line, without its line break), or
// "Error N" when it has none.
CString SystemErrorText(DWORD code);

// A failure message: before, then what failed (a path or a registry key)
// on a line of its own when there is one, the system's reason, then after
// (null, like empty, adds nothing).
CString FailureText(const char* before, const char* what, DWORD code, const char* after = nullptr);
