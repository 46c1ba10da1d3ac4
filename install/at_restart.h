// Deleting or replacing a file at the next start of Windows, for a file
// that is in use now (a runtime library that programs still run).
#pragma once

#include "framework/cstring.h"

// The NT family does it through MoveFileEx's delayed rename. Windows 95,
// 98 and Me ignore that flag; they carry out the [rename] section of
// WININIT.INI in the Windows folder at their next start instead, which
// gains a line with the files' short paths, every other line of the file
// kept (the new file is written whole under another name first, then put
// in place). False when the operation could not be recorded; the system's
// error is then the last one.
bool DeleteAtRestart(const CString& path);
bool ReplaceAtRestart(const CString& replacement, const CString& installed);
