#include "install/delete_at_restart.h"

#include <string.h>
#include <windows.h>

#include "core/restart_rename.h"
#include "install/platform_kind.h"
#include "install/whole_file.h"

namespace {
// The whole file, or empty when there is none (or it cannot be read). Other
// programs may read it meanwhile, not write it.
CString FileText(const char* path) {
    CString text;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return text;
    DWORD high = 0;
    DWORD length = GetFileSize(file, &high);
    char* buffer = high == 0 && length <= 1024 * 1024 ? text.GetBuffer(static_cast<int>(length)) : nullptr;
    if (buffer) {
        DWORD got = 0;
        ReadFile(file, buffer, length, &got, nullptr);
        buffer[got] = 0;
        text.ReleaseBuffer();
    }
    CloseHandle(file);
    return text;
}

void ScheduleInWininit(const char* path) {
    char shortPath[MAX_PATH];
    DWORD length = GetShortPathNameA(path, shortPath, MAX_PATH);
    char wininit[MAX_PATH];
    UINT folderLength = GetWindowsDirectoryA(wininit, MAX_PATH - 16);
    if (length == 0 || length >= MAX_PATH || folderLength == 0 || folderLength >= MAX_PATH - 16) return;
    if (wininit[folderLength - 1] != '\\') strcat(wininit, "\\");
    char written[MAX_PATH];
    strcpy(written, wininit);
    strcat(wininit, "WININIT.INI");
    strcat(written, "WININIT.NEW");

    // These systems cannot replace a file in one step: the old file goes
    // only once the new one is whole.
    const CString text = WithRestartDeletion(FileText(wininit), shortPath);
    if (WriteWholeFile(written, text, text.GetLength()) != ERROR_SUCCESS) {
        DeleteFileA(written);
        return;
    }
    DeleteFileA(wininit);
    MoveFileA(written, wininit);
}
}  // namespace

void DeleteAtRestart(const char* path) {
    int kind = GetPlatformKind();
    if (kind == 1 || kind == 2) ScheduleInWininit(path);
    else MoveFileExA(path, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}
