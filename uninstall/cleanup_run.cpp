#include "uninstall/cleanup_run.h"

#include <windows.h>

#include "core/canonical_path.h"
#include "core/constants.h"
#include "core/exit_codes.h"
#include "core/folder_path.h"
#include "core/install_record_store.h"
#include "core/reg_key_holder.h"
#include "core/registry_name.h"
#include "framework/afx.h"
#include "framework/arguments.h"
#include "framework/string_functions.h"
#include "uninstall/removal_plan.h"
#include "uninstall/run_messages.h"

namespace {
const DWORD kUninstallerEndMilliseconds = 20000;

// Waits for the uninstaller given on the command line to end. False when
// the argument is no handle at all (a failed wait: the run was not started
// by an uninstaller), a handle of something other than a process (a fresh
// process holds waitable file handles of its own: only a process has an
// exit code), or a process that did not end in time. Pseudo handles
// (negative values, this very process among them) are never accepted.
// Always inlined into its one caller, like the file check below.
__attribute__((always_inline)) inline bool UninstallerHasEnded(const char* handleArgument) {
    int value = ParseDecimal(handleArgument);
    if (value <= 0) return false;
    HANDLE uninstaller = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(value));
    DWORD waited = WaitForSingleObject(uninstaller, kUninstallerEndMilliseconds);
    if (waited == WAIT_FAILED) return false;
    DWORD exitCode;  // read only when the system gave it
    bool ended = waited == WAIT_OBJECT_0 && GetExitCodeProcess(uninstaller, &exitCode) && exitCode != STILL_ACTIVE;
    CloseHandle(uninstaller);
    return ended;
}

// The uninstaller that hands over has removed every product file first; a
// run that finds one left was not started by it, and deleting the
// uninstaller and the record now would strand those files. Always inlined:
// its one caller then keeps the plan in its own frame, without a call.
__attribute__((always_inline)) inline bool ProductFilesAreGone(const InstallRecordParts& record) {
    RemovalPlan plan = PlanRemoval(record);
    for (int i = 0; i < plan.fileCount; ++i)
        if (GetFileAttributesA(plan.files[i]) != INVALID_FILE_ATTRIBUTES) return false;
    return true;
}

// Leaves the folder (the uninstaller was started from inside it) so that
// it can go; it stays when it holds the user's own files.
void RemoveInstallFolder(const CString& installFolder) {
    char windowsFolder[MAX_PATH];
    DWORD length = GetWindowsDirectoryA(windowsFolder, MAX_PATH);
    if (length != 0 && length < MAX_PATH) SetCurrentDirectoryA(windowsFolder);
    RemoveDirectoryA(WithoutTrailingBackslash(installFolder));
}

// The uninstaller, the folder and the product key, in that order: the key
// and its record stay while the uninstaller does, so that the uninstaller,
// run again, can finish.
int RemoveWhatIsLeft(const char* uninstallerPath, const CString& installFolder, RunMessages& messages) {
    DWORD error;  // read only after a failed deletion
    if (!DeleteFileA(uninstallerPath) && (error = GetLastError()) != ERROR_FILE_NOT_FOUND) {
        messages.ShowFailure(TEXT_NOT_ALL_REMOVED, uninstallerPath, error, TEXT_RUN_AGAIN);
        return kExitFailed;
    }
    RemoveInstallFolder(installFolder);
    // The product key and everything below it; its parent, the maker's key, stays.
    LONG deleted;
    DeleteKeyTreeUnderWritableRoot(HKEY_CURRENT_USER, PRODUCT_KEY_PATH, &deleted);
    if (deleted != ERROR_SUCCESS) {
        messages.ShowFailure(TEXT_NOT_ALL_REMOVED, RegistryName(HKEY_CURRENT_USER, PRODUCT_KEY_PATH), deleted, TEXT_RUN_AGAIN);
        return kExitFailed;
    }
    messages.Show(TEXT_UNINSTALL_DONE, MB_OK, CAPTION_UNINSTALL_DONE);
    return kExitDone;
}
}  // namespace

int RunCleanup() {
    const int argumentCount = AfxArgumentCount();
    if (argumentCount < 3 || !UninstallerHasEnded(AfxArgument(1))) return kExitRefused;
    const char* uninstallerPath = AfxArgument(2);
    InstallRecordParts record;
    if (!ReadInstallRecord(&record)) return kExitRefused;
    // Its own statement: the recorded path's temporary ends before the files are checked.
    const bool recordedUninstaller = SamePath(uninstallerPath, RecordedUninstallerPath(record.installFolder));
    if (!recordedUninstaller || !ProductFilesAreGone(record)) return kExitRefused;

    // The unattended uninstaller passes "/S" on: then nothing is shown.
    RunMessages messages(argumentCount >= 4 && lstrcmpiA(AfxArgument(3), UNATTENDED_FLAG) == 0);
    return RemoveWhatIsLeft(uninstallerPath, record.installFolder, messages);
}
