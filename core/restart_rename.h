// The [rename] section of WININIT.INI, which Windows 95, 98 and Me carry
// out at their next start ("target=source" moves source over target;
// "NUL=path" deletes path): those systems ignore the delayed renames that
// the NT family offers. Platform-free.
#pragma once

#include "framework/cstring.h"

// text (the file's content, possibly empty) with "target=source" added
// right below the [rename] heading (the paths in their short form; target
// "NUL" deletes source); the heading is added at the end when the file has
// none. Every other line stays as it was; a line that is already there is
// not added twice.
CString WithRestartLine(const CString& text, const char* target, const char* source);
