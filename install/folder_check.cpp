#include "install/folder_check.h"

#include <string.h>
#include <windows.h>

#include "core/constants.h"
#include "core/folder_path.h"
#include "core/protected_folders.h"
#include "core/text_join.h"
#include "install/file_version.h"

namespace {
static_assert(kLongestInstallFolder - 1 == 188, "TEXT_FOLDER_TOO_LONG states the longest folder without its backslash");

// Out of line: inlined into its caller it made the stub larger.
__attribute__((noinline)) bool IsOwnUninstaller(const CString& path) {
    CString productName;
    return FileVersionReader().ReadProductName(path, &productName) && strcmp(productName, OWN_PRODUCT_NAME) == 0;
}
}  // namespace

FolderRuleResult CheckInstallFolder(const char* typed) {
    ProtectedFolders windows;
    FolderRuleResult check = ApplyFolderRule(typed, windows.List(), windows.Count());
    if (check.verdict != FolderVerdict::Accepted) return check;

    // "X:\" of a drive letter; a share's presence shows when its folder is made.
    if (check.folder[1] == ':') {
        char root[4] = {check.folder[0], ':', '\\', 0};
        UINT type = GetDriveTypeA(root);
        if (type == DRIVE_NO_ROOT_DIR || type == DRIVE_UNKNOWN) check.verdict = FolderVerdict::NoSuchDrive;
    }
    DWORD attributes = GetFileAttributesA(WithoutTrailingBackslash(check.folder));
    if (check.verdict == FolderVerdict::Accepted && attributes != INVALID_FILE_ATTRIBUTES &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        check.verdict = FolderVerdict::NotAFolder;
    return check;
}

CString FolderRefusalText(const FolderRuleResult& check, const char* typed) {
    // Only refusals come here: the last one is what remains.
    switch (check.verdict) {
        case FolderVerdict::Empty: return JoinTexts(TEXT_FOLDER_EMPTY, TEXT_FOLDER_EXAMPLE);
        case FolderVerdict::Relative: return JoinTexts("\"", typed, TEXT_FOLDER_RELATIVE, TEXT_FOLDER_EXAMPLE);
        case FolderVerdict::InvalidName:
            return JoinTexts("\"", typed, TEXT_FOLDER_INVALID_NAME, TEXT_FOLDER_ANOTHER, TEXT_FOLDER_EXAMPLE);
        case FolderVerdict::DriveRoot: return JoinTexts(TEXT_FOLDER_DRIVE_ROOT, check.folder, PROGRAMS_GROUP_NAME, ".");
        case FolderVerdict::InsideWindows:
            return JoinTexts(TEXT_FOLDER_INSIDE_WINDOWS, TEXT_FOLDER_ANOTHER, TEXT_FOLDER_EXAMPLE);
        case FolderVerdict::TooLong: return TEXT_FOLDER_TOO_LONG;
        case FolderVerdict::NoSuchDrive:
            return JoinTexts(CString(check.folder, 2), TEXT_FOLDER_NO_SUCH_DRIVE, TEXT_FOLDER_EXAMPLE);
        default:  // FolderVerdict::NotAFolder
            return JoinTexts(WithoutTrailingBackslash(check.folder), TEXT_FOLDER_NOT_A_FOLDER, TEXT_FOLDER_ANOTHER,
                             TEXT_FOLDER_EXAMPLE);
    }
}

bool FolderHoldsOtherFiles(const CString& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(folder + "*", &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool holdsFiles = false;
    do {
        // Anything but "." and "..".
        const char* name = found.cFileName;
        if (name[0] != '.' || (name[1] != 0 && (name[1] != '.' || name[2] != 0))) holdsFiles = true;
    } while (!holdsFiles && FindNextFileA(search, &found));
    FindClose(search);
    return holdsFiles && !IsOwnUninstaller(folder + FILE_UNINSTALLER);
}

CString OtherFilesQuestion(const CString& folder) { return WithoutTrailingBackslash(folder) + TEXT_FOLDER_HOLDS_FILES; }
