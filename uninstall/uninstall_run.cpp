#include "uninstall/uninstall_run.h"

#include <windows.h>

#include "core/canonical_path.h"
#include "core/constants.h"
#include "core/install_record_store.h"
#include "core/exit_codes.h"
#include "core/setup_state.h"
#include "core/system_error_text.h"
#include "framework/afx.h"
#include "uninstall/owner_window.h"
#include "uninstall/removal_plan.h"
#include "uninstall/removal_steps.h"
#include "uninstall/self_removal.h"

namespace {
// The run's messages, owned by its hidden window, captioned with the
// application's name unless a caption is given.
// Quiet (the unattended run), it shows nothing at all.
class UninstallMessages {
public:
    explicit UninstallMessages(bool quiet) : m_quiet(quiet) {
        if (!quiet) m_owner.Attach(CreateOwnerWindow());
    }
    ~UninstallMessages() {
        if (!m_quiet) DestroyOwnerWindow(m_owner);
    }

    bool Quiet() const { return m_quiet; }
    // The answer; IDCANCEL when quiet.
    int Show(const char* text, UINT type, const char* caption = nullptr) {
        if (m_quiet) return IDCANCEL;
        return m_owner.MessageBox(text, caption ? caption : AfxGetApp()->m_pszAppName, type);
    }

private:
    bool m_quiet;
    CWnd m_owner;
};

// This uninstaller's own folder, with its trailing backslash.
CString OwnFolder(const char* ownPath) {
    int end = lstrlenA(ownPath);
    while (end > 0 && ownPath[end - 1] != '\\') --end;
    return CString(ownPath, end);
}

CString PathAndReason(const CString& path, DWORD error) { return path + "\n" + SystemErrorText(error); }

// Asks until no product file is in use any more; false when the user
// cancels, and at once when nobody can be asked.
bool WaitForFilesInUse(const RemovalPlan& plan, UninstallMessages& messages) {
    for (;;) {
        CString inUse = FirstProductFileInUse(plan);
        if (inUse.IsEmpty()) return true;
        CString text = CString(TEXT_FILE_IN_USE_1) + inUse + TEXT_FILE_IN_USE_2;
        if (messages.Show(text, MB_RETRYCANCEL | MB_ICONEXCLAMATION) != IDRETRY) return false;
    }
}

// Everything after the checks: the copy is made first, so that a copy
// that cannot be made leaves the installation whole.
int RemoveInstallation(const InstallRecordParts& record, const char* ownPath, UninstallMessages& messages) {
    RemovalPlan plan = PlanRemoval(record);
    if (!WaitForFilesInUse(plan, messages)) return kExitRefused;

    SelfRemovalCopy copy;
    CString copyPath;
    DWORD error = ERROR_SUCCESS;
    if (!copy.Prepare(SetupState().m_payload[kElementStub], &copyPath, &error)) {
        messages.Show(CString(TEXT_NO_SELF_REMOVAL) + PathAndReason(copyPath, error), MB_OK | MB_ICONERROR);
        return kExitFailed;
    }

    StartAdRuntimeRemoval();
    Remains remains;
    RemoveProductFiles(plan, &remains);
    // The entry, the product key, its record and this uninstaller stay
    // while anything else does: running Uninstall.exe again finishes.
    if (!remains.Any()) RemoveUninstallEntries(&remains);
    if (remains.Any()) {
        messages.Show(CString(TEXT_NOT_ALL_REMOVED) + PathAndReason(remains.what, remains.error) + TEXT_RUN_AGAIN,
                      MB_OK | MB_ICONERROR);
        return kExitFailed;
    }
    // The copy is as quiet as this run.
    if (!copy.Start(ownPath, messages.Quiet() ? UNATTENDED_FLAG : "", &error)) {
        messages.Show(CString(TEXT_NO_SELF_REMOVAL) + SystemErrorText(error) + TEXT_RUN_AGAIN, MB_OK | MB_ICONERROR);
        return kExitFailed;
    }
    return kExitDone;
}
}  // namespace

int RunUninstall(bool quiet) {
    UninstallMessages messages(quiet);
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
    char ownPath[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(nullptr, ownPath, MAX_PATH);
    CString ownFolder = OwnFolder(ownPath);
    if (length == 0 || length >= MAX_PATH || !SamePath(ownFolder, record.installFolder)) {
        messages.Show(CString(TEXT_NOT_THIS_INSTALLATION_1) + ownFolder + TEXT_NOT_THIS_INSTALLATION_2 +
                          record.installFolder + TEXT_NOT_THIS_INSTALLATION_3,
                      MB_OK | MB_ICONEXCLAMATION);
        return kExitRefused;
    }
    return RemoveInstallation(record, ownPath, messages);
}
