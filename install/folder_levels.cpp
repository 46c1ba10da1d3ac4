#include "install/folder_levels.h"

size_t FolderRootLength(const char* folder, size_t length) {
    if (length >= 2 && IsPathSeparator(folder[0]) && IsPathSeparator(folder[1])) {
        // \\server\share\ : the server's and the share's names are the root.
        size_t i = 2;
        for (int names = 0; i < length && names < 2; ++i)
            if (IsPathSeparator(folder[i])) ++names;
        return i;
    }
    if (length >= 2 && folder[1] == ':') return length >= 3 && IsPathSeparator(folder[2]) ? 3 : 2;
    if (length >= 1 && IsPathSeparator(folder[0])) return 1;
    return 0;
}
