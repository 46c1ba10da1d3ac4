// The folders to create, outermost first, so that a nested installation
// folder exists with every missing level. Platform-free.
#pragma once

#include <stddef.h>

// Windows takes "/" for a backslash in a path, so a folder typed with
// either gets all its levels.
inline bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

// Length of the part of a path that names its root: "C:\" 3, "C:" 2, "\" 1,
// "\\server\share\" up to and including the share's backslash, 0 for a
// relative path.
size_t FolderRootLength(const char* folder, size_t length);

// Calls create(prefixLength) for each level of folder below its root,
// outermost first: for "C:\A\B\" with 4 ("C:\A") and 6 ("C:\A\B").
template <typename Create>
void ForEachFolderLevel(const char* folder, size_t length, Create create) {
    size_t rootEnd = FolderRootLength(folder, length);
    for (size_t i = rootEnd; i <= length; ++i) {
        bool endOfName = i == length || IsPathSeparator(folder[i]);
        if (endOfName && i > rootEnd && !IsPathSeparator(folder[i - 1])) create(i);
    }
}
