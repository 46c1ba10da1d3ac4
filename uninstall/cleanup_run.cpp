#include "uninstall/cleanup_run.h"

#include <string.h>
#include <windows.h>

#include "core/constants.h"
#include "framework/afx.h"
#include "framework/arguments.h"
#include "framework/string_functions.h"
#include "uninstall/install_record_fetch.h"
#include "uninstall/owner_window.h"
#include "uninstall/removal_plan.h"

namespace {
// A path in the one form that names a file the same way however it was
// typed: full, then in its short (8.3) form where the file system has one.
// GetShortPathNameA exists on every target system; GetLongPathNameA is
// missing on Windows 95 and NT 4. False when the path does not fit.
bool CanonicalPath(const char* path, char (&canonical)[MAX_PATH]) {
    char full[MAX_PATH];
    DWORD fullLength = GetFullPathNameA(path, MAX_PATH, full, nullptr);
    if (fullLength == 0 || fullLength >= MAX_PATH) return false;
    DWORD shortLength = GetShortPathNameA(full, canonical, MAX_PATH);
    if (shortLength == 0 || shortLength >= MAX_PATH) memcpy(canonical, full, fullLength + 1);
    return true;
}

// True when both name the same file; letter case does not count.
bool SameFile(const char* first, const char* second) {
    char canonicalFirst[MAX_PATH], canonicalSecond[MAX_PATH];
    return CanonicalPath(first, canonicalFirst) && CanonicalPath(second, canonicalSecond) &&
           lstrcmpiA(canonicalFirst, canonicalSecond) == 0;
}

// The file named on the command line goes only when it is the uninstaller
// of the recorded installation: any other command line that happens to
// select this run must not delete an arbitrary file.
void RemoveRecordedInstallation(const InstallRecordParts& record, const char* uninstallerPath) {
    if (uninstallerPath && SameFile(uninstallerPath, RecordedUninstallerPath(record.installFolder)))
        DeleteFileA(uninstallerPath);

    // Leave the folder (the uninstaller was started from inside it) so it can go.
    char windowsFolder[MAX_PATH];
    DWORD length = GetWindowsDirectoryA(windowsFolder, MAX_PATH);
    if (length != 0 && length < MAX_PATH) SetCurrentDirectoryA(windowsFolder);
    RemoveDirectoryA(FolderToRemove(record.installFolder));
}
}  // namespace

void RunCleanup() {
    // The uninstaller passes its process handle and its own path.
    const bool handedOver = AfxArgumentCount() >= 3;
    HANDLE uninstaller =
        handedOver ? reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(ParseDecimal(AfxArgument(1)))) : nullptr;
    const char* uninstallerPath = handedOver ? AfxArgument(2) : nullptr;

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
