// The file-system path of a shell item list, which is freed here: the shell
// allocates such lists with COM's task allocator.
#pragma once

#include <windows.h>
#include <shlobj.h>

// False when the item is no file-system folder or file; path is then not
// to be read. Out of line: the folder picker and the special folders share it.
inline __attribute__((noinline)) bool TakeItemListPath(LPITEMIDLIST list, char (&path)[MAX_PATH]) {
    BOOL found = SHGetPathFromIDListA(list, path);
    CoTaskMemFree(list);
    return found != FALSE;
}
