#include "uninstall/removal_steps.h"

#include "core/constants.h"
#include "core/reg_key_holder.h"
#include "core/registry_name.h"
#include "framework/afx.h"

namespace {
// No such file: none by that name, or a name no file can have (a recorded
// folder too long for a path).
bool IsMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_FILENAME_EXCED_RANGE ||
           error == ERROR_INVALID_NAME;
}

void DeleteProductFile(const CString& path, Remains* remains) {
    DWORD error;  // read only after a failed deletion
    if (!DeleteFileA(path) && !IsMissing(error = GetLastError())) remains->Note(path, error);
}

bool IsInUse(const CString& path) {
    HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    DWORD error = GetLastError();
    // A running program's file cannot be opened for writing either.
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// With remains, deletes the file and goes on; without, true when the file
// is in use, which *inUse then names.
bool VisitFile(const CString& path, Remains* remains, CString* inUse) {
    if (remains) {
        DeleteProductFile(path, remains);
        return false;
    }
    if (!IsInUse(path)) return false;
    *inUse = path;
    return true;
}

// The product files, then the "*.tfc" files of the cache folder: with
// remains, each is deleted; without, the first one in use comes back
// (empty when none is).
CString VisitProductFiles(const RemovalPlan& plan, Remains* remains) {
    CString inUse;
    for (int i = 0; i < plan.fileCount; ++i)
        if (VisitFile(plan.files[i], remains, &inUse)) return inUse;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(plan.cachePattern, &found);
    if (search == INVALID_HANDLE_VALUE) return inUse;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        // The pattern up to its backslash: the cache folder and one backslash.
        CString path(plan.cachePattern, plan.cacheFolder.GetLength() + 1);
        path += found.cFileName;
        if (VisitFile(path, remains, &inUse)) break;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return inUse;
}

void RemoveShortcuts(const RemovalPlan& plan, Remains* remains) {
    if (!plan.desktopShortcut.IsEmpty()) DeleteProductFile(plan.desktopShortcut, remains);
    if (!plan.groupFolder.IsEmpty()) {
        for (const CString& shortcut : plan.groupShortcuts) DeleteProductFile(shortcut, remains);
        RemoveDirectoryA(plan.groupFolder);
    }
}

// Only where the root can be written at all; the entry's path names it
// below the root.
void RemoveEntryUnder(HKEY root, Remains* remains) {
    LONG result;
    if (DeleteKeyTreeUnderWritableRoot(root, UNINSTALL_ENTRY_PATH, &result) && result != ERROR_SUCCESS &&
        !IsMissing(result))
        remains->Note(RegistryName(root, UNINSTALL_ENTRY_PATH), result);
}
}  // namespace

void Remains::Note(const CString& path, DWORD code) {
    if (Any()) return;
    what = path;
    error = code;
}

CString FirstProductFileInUse(const RemovalPlan& plan) { return VisitProductFiles(plan, nullptr); }

void RemoveProductFiles(const RemovalPlan& plan, Remains* remains) {
    VisitProductFiles(plan, remains);
    RemoveDirectoryA(plan.cacheFolder);
    RemoveShortcuts(plan, remains);
}

void RemoveUninstallEntries(Remains* remains) {
    RemoveEntryUnder(HKEY_LOCAL_MACHINE, remains);
    RemoveEntryUnder(HKEY_CURRENT_USER, remains);
}
