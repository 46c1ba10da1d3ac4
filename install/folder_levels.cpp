#include "install/folder_levels.h"

size_t FolderRootLength(const char* folder, size_t length) {
    if (length >= 2 && IsPathSeparator(folder[0]) && IsPathSeparator(folder[1])) {
        // \\server\share\ : the server's and the share's names are the root.
        int at = 2;
        const int end = static_cast<int>(length);
        for (int names = 0; at < end && names < 2;) {
            int bytes = CharacterBytes(folder, at, end);
            if (bytes == 1 && IsPathSeparator(folder[at])) ++names;
            at += bytes;
        }
        return static_cast<size_t>(at);
    }
    if (length >= 2 && folder[1] == ':') return length >= 3 && IsPathSeparator(folder[2]) ? 3 : 2;
    if (length >= 1 && IsPathSeparator(folder[0])) return 1;
    return 0;
}
