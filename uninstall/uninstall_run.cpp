#include "uninstall/uninstall_run.h"

#include <windows.h>

#include "core/constants.h"
#include "framework/afx.h"
#include "uninstall/install_record_fetch.h"
#include "uninstall/owner_window.h"
#include "uninstall/removal_plan.h"
#include "uninstall/self_removal.h"

namespace {
void DeleteCacheFiles(const RemovalPlan& plan) {
    // Entering the folder is how the run learns that it exists; the
    // current directory is put back at once.
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previous);
    if (!SetCurrentDirectoryA(plan.cacheFolder)) return;
    SetCurrentDirectoryA(previous);

    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(plan.cachePattern, &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            DeleteFileA(plan.cacheFolder + "\\" + found.cFileName);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(plan.cacheFolder);
}

void DeleteShortcuts(const RemovalPlan& plan) {
    if (!plan.desktopShortcut.IsEmpty()) DeleteFileA(plan.desktopShortcut);
    if (!plan.groupFolder.IsEmpty()) {
        for (const CString& shortcut : plan.groupShortcuts) DeleteFileA(shortcut);
        RemoveDirectoryA(plan.groupFolder);
    }
}

void DeleteMachineUninstallEntry() {
    RegKeyHolder uninstallKey;
    if (uninstallKey.Open(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH, KEY_ALL_ACCESS) == ERROR_SUCCESS)
        uninstallKey.DeleteKeyTree(UNINSTALL_ENTRY_NAME);
}

// The runtime's setup program lives in the System folder; it is started by
// its full path there, so that a program of the same name in the current
// directory (the uninstaller runs from the installation folder) never runs.
void StartAdRuntimeRemoval() {
    char setup[MAX_PATH];
    if (!AfxGetSystemFolder(setup) || lstrlenA(setup) + lstrlenA(AD_RUNTIME_SETUP) >= MAX_PATH) return;
    lstrcatA(setup, AD_RUNTIME_SETUP);
    ShellExecuteA(nullptr, nullptr, setup, AdRuntimeUninstallParameters(), nullptr, SW_SHOWNORMAL);
}

void RemoveInstallation(const InstallRecordParts& record) {
    RemovalPlan plan = PlanRemoval(record);
    StartAdRuntimeRemoval();
    for (int i = 0; i < plan.fileCount; ++i) DeleteFileA(plan.files[i]);
    DeleteCacheFiles(plan);
    DeleteShortcuts(plan);
    DeleteMachineUninstallEntry();
    StartSelfRemoval();
}
}  // namespace

void RunUninstall() {
    CWnd owner;
    owner.Attach(CreateOwnerWindow());

    if (owner.MessageBox(TEXT_CONFIRM_UNINSTALL, CAPTION_CONFIRM_UNINSTALL, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        // The product key stays open to the end and stays in place: the
        // cleanup copy reads the record from it, then deletes it.
        RegKeyHolder productKey;
        InstallRecordParts record;
        if (productKey.Open(HKEY_CURRENT_USER, PRODUCT_KEY_PATH, KEY_ALL_ACCESS) == ERROR_SUCCESS &&
            FetchInstallRecord(productKey, &record)) {
            RemoveInstallation(record);
        } else {
            owner.MessageBox(TEXT_NO_REGISTRY_SETTINGS, CAPTION_NO_REGISTRY_SETTINGS, MB_OK | MB_ICONERROR);
        }
    }

    DestroyOwnerWindow(owner);
}
