#include "uninstall/self_removal.h"

#include <windows.h>

#include "uninstall/removal_plan.h"

void StartSelfRemoval() {
    char uninstallerPath[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, uninstallerPath, MAX_PATH);

    char copyPath[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, copyPath);
    GetTempFileNameA(copyPath, "Del", 0, copyPath);
    CopyFileA(uninstallerPath, copyPath, FALSE);

    // Nobody reads the copy through this handle: closing it is what lets the
    // system delete the copy once the copy's own process is gone too.
    HANDLE deleteOnClose =
        CreateFileA(copyPath, 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    HANDLE self = OpenProcess(SYNCHRONIZE, TRUE, GetCurrentProcessId());

    CString commandLine = CleanupCommandLine(copyPath, static_cast<long>(reinterpret_cast<LONG_PTR>(self)),
                                             uninstallerPath);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started = {};
    char* mutableLine = commandLine.GetBuffer(commandLine.GetLength());
    if (mutableLine && CreateProcessA(nullptr, mutableLine, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                      &started)) {
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
    }

    // The copy waits on our handle; this pause gives it time to start
    // before the delete-on-close handle goes.
    Sleep(3000);
    if (deleteOnClose != INVALID_HANDLE_VALUE) CloseHandle(deleteOnClose);
    if (self) CloseHandle(self);
}
