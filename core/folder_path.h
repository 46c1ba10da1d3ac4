// Folder paths as the program joins them: before a file or folder name is
// appended, a folder gets a trailing backslash when its last byte is not one.
// Platform-free.
#pragma once

#include "framework/cstring.h"

// An empty folder becomes a lone backslash (the root of the current drive).
CString WithTrailingBackslash(const CString& folder);

// The folder without one trailing backslash, as a file or folder of that
// name is written (to look it up, to remove it, to name it in a message).
CString WithoutTrailingBackslash(const CString& folder);

// The installation folder proposed for a folder picked with Browse: the
// product's own folder inside it ("Downloads" -> "Downloads\TarnixFTP"),
// unless the picked folder's last name already is that one.
CString ProposedInstallFolder(const CString& picked);
