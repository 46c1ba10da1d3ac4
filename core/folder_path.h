// Folder paths as the program joins them: before a file or folder name is
// appended, a folder gets a trailing backslash when its last byte is not one.
// Platform-free.
#pragma once

#include "framework/cstring.h"

// An empty folder becomes a lone backslash (the root of the current drive).
CString WithTrailingBackslash(const CString& folder);
