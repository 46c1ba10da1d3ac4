#include "install/at_restart.h"

#include <string.h>
#include <windows.h>

#include "core/restart_rename.h"
#include "install/platform_kind.h"
#include "install/whole_file.h"

namespace {
// The whole file into *text, which comes empty; an absent file is an empty
// one. False when it exists but cannot be read whole: other programs'
// pending lines are in it, and a file written without them would lose them.
bool ReadText(const char* path, CString* text) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    DWORD length = GetFileSize(file, nullptr);
    DWORD got = 0;
    char* buffer = length <= 1024 * 1024 ? text->GetBuffer(static_cast<int>(length)) : nullptr;
    bool whole = buffer && ReadFile(file, buffer, length, &got, nullptr) && got == length;
    if (buffer) {
        buffer[got] = 0;
        text->ReleaseBuffer();
    }
    CloseHandle(file);
    return whole;
}

// The Windows folder's WININIT.INI, and the name its new content is
// written under first.
bool WininitPaths(char (&wininit)[MAX_PATH], char (&written)[MAX_PATH]) {
    UINT length = GetWindowsDirectoryA(wininit, MAX_PATH - 16);
    if (length == 0 || length >= MAX_PATH - 16) return false;
    if (wininit[length - 1] != '\\') strcat(wininit, "\\");
    strcpy(written, wininit);
    strcat(wininit, "WININIT.INI");
    strcat(written, "WININIT.NEW");
    return true;
}

bool AddWininitLine(const char* target, const char* source) {
    char wininit[MAX_PATH], written[MAX_PATH];
    if (!WininitPaths(wininit, written)) return false;
    // A run stopped between putting the old file away and the new one in
    // place left the whole new content under the other name.
    if (GetFileAttributesA(wininit) == INVALID_FILE_ATTRIBUTES && GetFileAttributesA(written) != INVALID_FILE_ATTRIBUTES)
        MoveFileA(written, wininit);
    CString text;
    if (!ReadText(wininit, &text)) return false;
    // These systems cannot replace a file in one step: the old file goes
    // only once the new one is whole.
    const CString added = WithRestartLine(text, target, source);
    if (WriteWholeFile(written, added, added.GetLength()) != ERROR_SUCCESS) {
        DeleteFileA(written);
        return false;
    }
    return (DeleteFileA(wininit) || GetLastError() == ERROR_FILE_NOT_FOUND) && MoveFileA(written, wininit);
}

// Out of line: inlined into its callers it made the stub larger.
__attribute__((noinline)) bool ShortPath(const char* path, char (&shortPath)[MAX_PATH]) {
    DWORD length = GetShortPathNameA(path, shortPath, MAX_PATH);
    return length > 0 && length < MAX_PATH;
}

bool IsWindows9x() {
    int kind = GetPlatformKind();
    return kind == 1 || kind == 2;
}

// source moved onto target (deleted when target is null) at the next start.
bool AtRestart(const char* source, const char* target) {
    if (!IsWindows9x())
        return MoveFileExA(source, target, target ? MOVEFILE_REPLACE_EXISTING | MOVEFILE_DELAY_UNTIL_REBOOT
                                                  : MOVEFILE_DELAY_UNTIL_REBOOT) != FALSE;
    char shortSource[MAX_PATH], shortTarget[MAX_PATH];
    return ShortPath(source, shortSource) && (!target || ShortPath(target, shortTarget)) &&
           AddWininitLine(target ? shortTarget : "NUL", shortSource);
}
}  // namespace

bool DeleteAtRestart(const CString& path) { return AtRestart(path, nullptr); }

bool ReplaceAtRestart(const CString& replacement, const CString& installed) {
    return AtRestart(replacement, installed);
}
