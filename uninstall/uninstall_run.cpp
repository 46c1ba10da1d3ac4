#include "uninstall/uninstall_run.h"

#include <string.h>
#include <windows.h>

#include "core/ad_runtime_setup.h"
#include "core/canonical_path.h"
#include "core/constants.h"
#include "core/install_record_store.h"
#include "core/exit_codes.h"
#include "core/reg_key_holder.h"
#include "core/setup_state.h"
#include "core/text_join.h"
#include "framework/afx.h"
#include "uninstall/removal_plan.h"
#include "uninstall/removal_steps.h"
#include "uninstall/run_messages.h"
#include "uninstall/self_removal.h"

namespace {
// Asks until no product file is in use any more; false when the user
// cancels, and at once when nobody can be asked.
bool WaitForFilesInUse(const RemovalPlan& plan, RunMessages& messages) {
    for (;;) {
        CString inUse = FirstProductFileInUse(plan);
        if (inUse.IsEmpty()) return true;
        if (messages.Show(JoinTexts(TEXT_FILE_IN_USE_1, inUse, TEXT_FILE_IN_USE_2),
                          MB_RETRYCANCEL | MB_ICONEXCLAMATION) != IDRETRY)
            return false;
    }
}

// Everything after the checks: the copy is made first, so that a copy
// that cannot be made leaves the installation whole.
int RemoveInstallation(const InstallRecordParts& record, const char* ownPath, RunMessages& messages) {
    RemovalPlan plan = PlanRemoval(record);
    if (!WaitForFilesInUse(plan, messages)) return kExitRefused;

    // Every failure below ends the run with one message: the step's text,
    // what it could not make or remove, the system's reason, and whether
    // running the uninstaller again finishes.
    SelfRemovalCopy copy;
    Remains remains;
    const char* failure = TEXT_NO_SELF_REMOVAL;
    const char* after = nullptr;  // nothing after the reason
    // The copy's name is shown only when the copy cannot be made.
    if (copy.Prepare(SetupState().m_payload[kElementStub], &remains.what, &remains.error)) {
        remains.what.Empty();
        StartAdRuntimeSetup(AdRuntimeUninstallParameters());
        RemoveProductFiles(plan, &remains);
        // The entry, the product key, its record and this uninstaller stay
        // while anything else does: running Uninstall.exe again finishes.
        if (!remains.Any()) RemoveUninstallEntries(&remains);
        after = TEXT_RUN_AGAIN;
        failure = TEXT_NOT_ALL_REMOVED;
        if (!remains.Any()) {
            // The copy is as quiet as this run.
            if (copy.Start(ownPath, messages.Quiet() ? UNATTENDED_FLAG : nullptr, &remains.error)) return kExitDone;
            failure = TEXT_NO_SELF_REMOVAL;
        }
    }
    messages.ShowFailure(failure, remains.what, remains.error, after);
    return kExitFailed;
}
}  // namespace

int RunUninstall(bool quiet) {
    RunMessages messages(quiet);
    if (!quiet &&
        messages.Show(TEXT_CONFIRM_UNINSTALL, MB_YESNO | MB_ICONQUESTION, CAPTION_CONFIRM_UNINSTALL) != IDYES)
        return kExitRefused;

    // The product key stays in place: the cleanup copy reads the record
    // from it, then deletes it.
    RegKeyHolder productKey;
    InstallRecordParts record;
    if (productKey.Open(HKEY_CURRENT_USER, PRODUCT_KEY_PATH, KEY_ALL_ACCESS) != ERROR_SUCCESS ||
        !FetchInstallRecord(productKey, &record)) {
        messages.Show(TEXT_NO_REGISTRY_SETTINGS, MB_OK | MB_ICONERROR, CAPTION_NO_REGISTRY_SETTINGS);
        return kExitRefused;
    }

    // Only the installation this uninstaller belongs to: a copy elsewhere,
    // or an older installation's after a newer one moved the record, would
    // otherwise delete the files of whatever folder the record names.
    char ownPath[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, ownPath, MAX_PATH);
    if (length >= MAX_PATH) length = 0;
    ownPath[length] = 0;
    // The folder with its trailing backslash: the path up to its last one.
    char ownFolder[MAX_PATH];
    strcpy(ownFolder, ownPath);
    char* lastBackslash = strrchr(ownFolder, '\\');
    *(lastBackslash ? lastBackslash + 1 : ownFolder) = 0;
    if (length == 0 || !SamePath(ownFolder, record.installFolder)) {
        messages.Show(JoinTexts(TEXT_NOT_THIS_INSTALLATION_1, ownFolder, TEXT_NOT_THIS_INSTALLATION_2,
                                record.installFolder, TEXT_NOT_THIS_INSTALLATION_3),
                      MB_OK | MB_ICONEXCLAMATION);
        return kExitRefused;
    }
    return RemoveInstallation(record, ownPath, messages);
}
