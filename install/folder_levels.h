// The folders to create, outermost first, so that a nested installation
// folder exists with every missing level. Platform-free.
#pragma once

#include <stddef.h>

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
        bool endOfName = i == length || folder[i] == '\\';
        if (endOfName && i > rootEnd && folder[i - 1] != '\\') create(i);
    }
}
