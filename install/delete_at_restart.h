// Deleting a file at the next start of Windows, for a file that is in use
// now (a runtime library moved aside while programs still run it).
#pragma once

#include "framework/cstring.h"

// The NT family deletes it through MoveFileEx's delayed deletion. Windows
// 95, 98 and Me ignore that flag; they carry out the [rename] section of
// WININIT.INI in the Windows folder at their next start instead, which
// gains a "NUL=" line with the file's short path, every other line of the
// file kept (the new file is written whole under another name first, then
// put in place).
void DeleteAtRestart(const char* path);
