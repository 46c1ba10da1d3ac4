#include "uninstall/cleanup_run.h"

#include <stdlib.h>
#include <windows.h>

#include "core/constants.h"
#include "framework/afx.h"
#include "uninstall/install_record_fetch.h"
#include "uninstall/owner_window.h"
#include "uninstall/removal_plan.h"

namespace {
// True when both name the same file, the way Windows resolves names: full
// paths, long names, letter case ignored.
bool SameFile(const char* first, const char* second) {
    char fullFirst[MAX_PATH], fullSecond[MAX_PATH];
    if (!GetFullPathNameA(first, MAX_PATH, fullFirst, nullptr)) return false;
    if (!GetFullPathNameA(second, MAX_PATH, fullSecond, nullptr)) return false;
    GetLongPathNameA(fullFirst, fullFirst, MAX_PATH);
    GetLongPathNameA(fullSecond, fullSecond, MAX_PATH);
    return lstrcmpiA(fullFirst, fullSecond) == 0;
}

// The file named on the command line goes only when it is the uninstaller
// of the recorded installation: any other command line that happens to
// select this run must not delete an arbitrary file.
void RemoveRecordedInstallation(const InstallRecordParts& record, const char* uninstallerPath) {
    if (uninstallerPath && SameFile(uninstallerPath, RecordedUninstallerPath(record.installFolder)))
        DeleteFileA(uninstallerPath);

    // Leave the folder (the uninstaller was started from inside it) so it can go.
    char windowsFolder[MAX_PATH] = {};
    GetWindowsDirectoryA(windowsFolder, MAX_PATH);
    SetCurrentDirectoryA(windowsFolder);
    RemoveDirectoryA(FolderToRemove(record.installFolder));
}
}  // namespace

void RunCleanup() {
    // The uninstaller passes its process handle and its own path.
    HANDLE uninstaller = __argc >= 3 ? reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(atoi(__argv[1]))) : nullptr;
    const char* uninstallerPath = __argc >= 3 ? __argv[2] : nullptr;

    CWnd owner;
    owner.Attach(CreateOwnerWindow());

    WaitForSingleObject(uninstaller, 20000);
    CloseHandle(uninstaller);

    RegKeyHolder key;
    if (key.Open(HKEY_CURRENT_USER, PRODUCT_KEY_PATH, KEY_ALL_ACCESS) == ERROR_SUCCESS) {
        InstallRecordParts record;
        if (FetchInstallRecord(key, &record)) RemoveRecordedInstallation(record, uninstallerPath);
        key.Close();
        key.Open(HKEY_CURRENT_USER, MAKER_KEY_PATH, KEY_ALL_ACCESS);
        key.DeleteKeyTree(PRODUCT_KEY_NAME);
        key.Close();
    }

    owner.MessageBox(TEXT_UNINSTALL_DONE, CAPTION_UNINSTALL_DONE, MB_OK);
    DestroyOwnerWindow(owner);
}
