#include "ui/finish_dlg.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <stdlib.h>

#include "core/constants.h"
#include "core/folder_path.h"
#include "core/install_record.h"
#include "core/reg_key_holder.h"
#include "install/shortcut.h"
#include "res/resource.h"

namespace {
// The path of one of the shell's special folders, or an empty string when
// the shell cannot locate it or it is no file-system folder. The identifier
// list comes from the shell's allocator, which is COM's task allocator, and
// is freed there.
CString ShellFolderPath(int folderId) {
    LPITEMIDLIST list = nullptr;
    if (SHGetSpecialFolderLocation(nullptr, folderId, &list) != S_OK) return CString();
    char path[MAX_PATH] = {};
    BOOL found = SHGetPathFromIDListA(list, path);
    CoTaskMemFree(list);
    return found ? CString(path) : CString();
}

// A link to one of the installation folder's programs, started in that folder.
void CreateFolderShortcut(const CString& installFolder, const char* program, const CString& linkPath,
                          const char* description) {
    CreateShortcut(installFolder + program, linkPath, description, installFolder);
}

// The desktop folder as the shell reports it (what the record holds), or
// an empty string when there is none.
CString CreateDesktopShortcut(const CString& installFolder) {
    const CString desktop = ShellFolderPath(CSIDL_DESKTOPDIRECTORY);
    if (!desktop.IsEmpty())
        CreateFolderShortcut(installFolder, FILE_PROGRAM, WithTrailingBackslash(desktop) + LINK_PRODUCT,
                             DESCRIPTION_PRODUCT_LINK);
    return desktop;
}

// The Programs folder that holds the group (what the record holds), or an
// empty string when there is none. An existing group folder is reused.
CString CreateProgramsGroup(const CString& installFolder) {
    const CString programs = ShellFolderPath(CSIDL_PROGRAMS);
    if (programs.IsEmpty()) return programs;
    const CString group = WithTrailingBackslash(programs) + PROGRAMS_GROUP_NAME;
    SECURITY_ATTRIBUTES security = {};
    security.nLength = sizeof(security);
    CreateDirectoryA(group, &security);
    CreateFolderShortcut(installFolder, FILE_PROGRAM, group + "\\" LINK_PRODUCT, DESCRIPTION_PRODUCT_LINK);
    CreateFolderShortcut(installFolder, FILE_UNINSTALLER, group + "\\" LINK_UNINSTALLER,
                         DESCRIPTION_UNINSTALLER_LINK);
    return programs;
}

// One binary value of the product key, which is opened for it alone. A key
// that cannot be opened skips the value without a message.
void WriteProductValue(const char* name, const BYTE* bytes, DWORD size) {
    RegKeyHolder key;
    if (key.Create(HKEY_CURRENT_USER, PRODUCT_KEY_PATH, KEY_ALL_ACCESS) == ERROR_SUCCESS)
        RegSetValueExA(key.Key(), name, 0, REG_BINARY, bytes, size);
}

// Replaces "Install" with the record of these three folders.
void WriteInstallRecord(const char* installFolder, const char* desktopFolder, const char* programsFolder) {
    uint32_t size = InstallRecordSize(installFolder, desktopFolder, programsFolder);
    uint8_t* record = static_cast<uint8_t*>(malloc(size));
    if (!record) return;
    ComposeInstallRecord(installFolder, desktopFolder, programsFolder, record);
    WriteProductValue(VALUE_INSTALL_RECORD, record, size);
    free(record);
}

void StartProduct(const CString& installFolder) {
    ShellExecuteA(nullptr, "open", installFolder + FILE_PROGRAM, nullptr, installFolder, SW_SHOWNORMAL);
}
}  // namespace

CFinishDlg::CFinishDlg(CWnd* parent)
    : CDialog(IDD_FINISH, parent), m_desktopShortcut(1), m_runProgram(1), m_startMenuShortcut(1), m_checkUpdates(1) {}

void CFinishDlg::DoDataExchange(CDataExchange* exchange) {
    DDX_Check(exchange, IDC_FINISH_DESKTOP, m_desktopShortcut);
    DDX_Check(exchange, IDC_FINISH_RUN, m_runProgram);
    DDX_Check(exchange, IDC_FINISH_START_MENU, m_startMenuShortcut);
    DDX_Check(exchange, IDC_FINISH_CHECK_UPDATES, m_checkUpdates);
}

void CFinishDlg::OnOK() {
    UpdateData(TRUE);
    CString desktopFolder;
    if (m_desktopShortcut) desktopFolder = CreateDesktopShortcut(m_installFolder);
    CString programsFolder;
    if (m_startMenuShortcut) programsFolder = CreateProgramsGroup(m_installFolder);
    WriteInstallRecord(m_installFolder, desktopFolder, programsFolder);
    // Both values are in place before the product starts, so that it reads
    // this installation's settings and not an earlier one's.
    const BYTE checkUpdates = static_cast<BYTE>(m_checkUpdates);
    WriteProductValue(VALUE_AUTO_UPDATE, &checkUpdates, 1);
    if (m_runProgram) StartProduct(m_installFolder);
    CDialog::OnOK();
}

void CFinishDlg::OnCancel() {
    // Without a record the new uninstaller would find none, or an earlier
    // installation's, and remove that folder's files instead of these.
    WriteInstallRecord(m_installFolder, "", "");
    CDialog::OnCancel();
}
