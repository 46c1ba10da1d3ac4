// The folders to create, outermost first, so that a nested installation
// folder exists with every missing level. Platform-free.
#pragma once

#include <stddef.h>

#include "core/ansi_text.h"

// Windows takes "/" for a backslash in a path, so a folder typed with
// either gets all its levels.
inline bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

// Length of the part of a path that names its root: "C:\" 3, "C:" 2, "\" 1,
// "\\server\share\" up to and including the share's backslash, 0 for a
// relative path.
size_t FolderRootLength(const char* folder, size_t length);

// Calls create(prefixLength) for each level of folder below its root,
// outermost first: for "C:\A\B\" with 4 ("C:\A") and 6 ("C:\A\B"). A
// two-byte character's second byte is never taken for a separator.
template <typename Create>
void ForEachFolderLevel(const char* folder, size_t length, Create create) {
    const int end = static_cast<int>(length);
    const int rootEnd = static_cast<int>(FolderRootLength(folder, length));
    bool inName = false;
    for (int at = rootEnd; at < end;) {
        int bytes = CharacterBytes(folder, at, end);
        bool separator = bytes == 1 && IsPathSeparator(folder[at]);
        if (separator && inName) create(static_cast<size_t>(at));
        inName = !separator;
        at += bytes;
    }
    if (inName) create(length);
}
