#include "install/delete_at_restart.h"

#include <windows.h>

#include "core/restart_rename.h"
#include "framework/file.h"
#include "install/platform_kind.h"

namespace {
// The whole file, or empty when there is none (or it cannot be read).
CString FileText(const char* path) {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return CString();
    DWORD length = file.GetLength();
    CString text;
    if (length == static_cast<DWORD>(-1) || length > 1024 * 1024) return text;
    char* buffer = text.GetBuffer(static_cast<int>(length));
    if (!buffer) return text;
    UINT got = file.Read(buffer, length);
    buffer[got] = 0;
    text.ReleaseBuffer();
    return text;
}

bool WriteText(const char* path, const CString& text) {
    CFile file;
    return file.Open(path, CFile::modeCreate | CFile::modeWrite) &&
           file.Write(static_cast<const char*>(text), text.GetLength()) && FlushFileBuffers(file.m_hFile);
}

void ScheduleInWininit(const char* path) {
    char shortPath[MAX_PATH];
    DWORD length = GetShortPathNameA(path, shortPath, MAX_PATH);
    char wininit[MAX_PATH];
    UINT folderLength = GetWindowsDirectoryA(wininit, MAX_PATH - 16);
    if (length == 0 || length >= MAX_PATH || folderLength == 0 || folderLength >= MAX_PATH - 16) return;
    if (wininit[folderLength - 1] != '\\') lstrcatA(wininit, "\\");
    char written[MAX_PATH];
    lstrcpyA(written, wininit);
    lstrcatA(wininit, "WININIT.INI");
    lstrcatA(written, "WININIT.NEW");

    // These systems cannot replace a file in one step: the old file goes
    // only once the new one is whole.
    if (!WriteText(written, WithRestartDeletion(FileText(wininit), shortPath))) {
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
