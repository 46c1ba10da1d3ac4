#include "install/finish_steps.h"

#include <windows.h>
#include <shlobj.h>

#include "core/constants.h"
#include "core/folder_path.h"
#include "install/item_list_path.h"
#include "install/product_start.h"
#include "install/registry_writer.h"
#include "install/shortcut.h"

namespace {
// The path of one of the shell's special folders, or an empty string when
// the shell cannot locate it or it is no file-system folder.
CString ShellFolderPath(int folderId) {
    LPITEMIDLIST list = nullptr;
    if (SHGetSpecialFolderLocation(nullptr, folderId, &list) != S_OK) return CString();
    char path[MAX_PATH];  // read only once the shell has filled it
    return TakeItemListPath(list, path) ? CString(path) : CString();
}

// A link to one of the installation folder's programs, started in that folder.
void CreateFolderShortcut(const CString& installFolder, const char* program, const CString& linkPath,
                          const char* description, WriteFailure* failure) {
    HRESULT result = CreateShortcut(installFolder + program, linkPath, description, installFolder);
    if (FAILED(result)) failure->Note(linkPath, HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result) : result);
}

// The shortcuts in one of the shell's special folders: the product's link
// on the desktop; the product's and the uninstaller's links in the program
// group below the Programs folder (an existing group folder is
// reused). Returns the special folder as the shell reports it (what the
// record holds), or an empty string when there is none.
CString CreateShortcutsIn(int folderId, const CString& installFolder, WriteFailure* failure) {
    const bool inGroup = folderId == CSIDL_PROGRAMS;
    const CString special = ShellFolderPath(folderId);
    if (special.IsEmpty()) return special;
    CString links = WithTrailingBackslash(special);
    if (inGroup) {
        links += PROGRAMS_GROUP_NAME;
        SECURITY_ATTRIBUTES security = {};
        security.nLength = sizeof(security);
        CreateDirectoryA(links, &security);
        links += "\\";
    }
    CreateFolderShortcut(installFolder, FILE_PROGRAM, links + LINK_PRODUCT, DESCRIPTION_PRODUCT_LINK, failure);
    if (inGroup)
        CreateFolderShortcut(installFolder, FILE_UNINSTALLER, links + LINK_UNINSTALLER, DESCRIPTION_UNINSTALLER_LINK,
                             failure);
    return special;
}

// "AutoUpdate" in the product key, which is opened for it alone.
void WriteAutoUpdate(BYTE checkUpdates, WriteFailure* failure) {
    RegistryWriter key(failure);
    if (key.Create(HKEY_CURRENT_USER, PRODUCT_KEY_PATH, KEY_ALL_ACCESS, true, VALUE_AUTO_UPDATE) == ERROR_SUCCESS)
        key.Value(VALUE_AUTO_UPDATE, REG_BINARY, &checkUpdates, 1);
}
}  // namespace

void FinishInstallation(const CString& installFolder, const FinishChoices& choices, WriteFailure* failure) {
    CString desktopFolder;
    if (choices.desktopShortcut) desktopFolder = CreateShortcutsIn(CSIDL_DESKTOPDIRECTORY, installFolder, failure);
    CString programsFolder;
    if (choices.startMenuShortcut) programsFolder = CreateShortcutsIn(CSIDL_PROGRAMS, installFolder, failure);
    StoreNotedInstallRecord(installFolder, desktopFolder, programsFolder, failure);
    // Both values are in place before the product starts, so that it reads
    // this installation's settings and not an earlier one's.
    WriteAutoUpdate(choices.checkUpdates ? 1 : 0, failure);
    if (choices.runProgram) StartProduct(installFolder + FILE_PROGRAM, installFolder);
}
