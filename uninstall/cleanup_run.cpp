#include "uninstall/cleanup_run.h"

#include <windows.h>

#include "core/canonical_path.h"
#include "core/constants.h"
#include "core/exit_codes.h"
#include "core/reg_key_holder.h"
#include "core/registry_name.h"
#include "framework/afx.h"
#include "uninstall/install_record_fetch.h"
#include "uninstall/removal_plan.h"
#include "uninstall/run_messages.h"

namespace {
const DWORD kUninstallerEndMilliseconds = 20000;

// Waits for the uninstaller given on the command line to end. False when
// the value is no handle at all (a failed wait: the run was not started by
// an uninstaller) or the process did not end in time. Pseudo handles
// (negative values, this very process among them) are never accepted.
bool UninstallerHasEnded(long value) {
    if (value <= 0) return false;
    HANDLE uninstaller = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(value));
    DWORD waited = WaitForSingleObject(uninstaller, kUninstallerEndMilliseconds);
    if (waited == WAIT_FAILED) return false;
    CloseHandle(uninstaller);
    return waited == WAIT_OBJECT_0;
}

// The product key and everything below it; its parent, the maker's key, stays.
LONG DeleteProductKey() {
    RegKeyHolder user;
    LONG result = user.Open(HKEY_CURRENT_USER, "", KEY_ALL_ACCESS);
    return result == ERROR_SUCCESS ? user.DeleteKeyTree(PRODUCT_KEY_PATH) : result;
}

// Leaves the folder (the uninstaller was started from inside it) so that
// it can go; it stays when it holds the user's own files.
void RemoveInstallFolder(const CString& installFolder) {
    char windowsFolder[MAX_PATH];
    DWORD length = GetWindowsDirectoryA(windowsFolder, MAX_PATH);
    if (length != 0 && length < MAX_PATH) SetCurrentDirectoryA(windowsFolder);
    RemoveDirectoryA(FolderToRemove(installFolder));
}

// The uninstaller, the folder and the product key, in that order: the key
// and its record stay while the uninstaller does, so that the uninstaller,
// run again, can finish.
int RemoveWhatIsLeft(const char* uninstallerPath, const CString& installFolder, RunMessages& messages) {
    if (!DeleteFileA(uninstallerPath) && GetLastError() != ERROR_FILE_NOT_FOUND) {
        messages.ShowFailure(TEXT_NOT_ALL_REMOVED, uninstallerPath, GetLastError(), TEXT_RUN_AGAIN);
        return kExitFailed;
    }
    RemoveInstallFolder(installFolder);
    LONG deleted = DeleteProductKey();
    if (deleted != ERROR_SUCCESS) {
        messages.ShowFailure(TEXT_NOT_ALL_REMOVED, RegistryName(HKEY_CURRENT_USER, PRODUCT_KEY_PATH), deleted, TEXT_RUN_AGAIN);
        return kExitFailed;
    }
    messages.Show(TEXT_UNINSTALL_DONE, MB_OK, CAPTION_UNINSTALL_DONE);
    return kExitDone;
}
}  // namespace

int RunCleanup() {
    const CleanupArguments arguments = ReadCleanupCommandLine(GetCommandLineA());
    if (!UninstallerHasEnded(arguments.processHandle)) return kExitRefused;
    InstallRecordParts record;
    if (!FetchInstallRecord(&record) ||
        !SamePath(arguments.uninstallerPath, RecordedUninstallerPath(record.installFolder)))
        return kExitRefused;

    // The unattended uninstaller passes "/S" on: then nothing is shown.
    RunMessages messages(arguments.quiet);
    return RemoveWhatIsLeft(arguments.uninstallerPath, record.installFolder, messages);
}
