#include "install/install_engine.h"

#include <windows.h>

#include "core/constants.h"
#include "core/folder_path.h"
#include "core/reg_key_holder.h"
#include "framework/afx.h"
#include "install/ad_runtime_block.h"
#include "install/folder_levels.h"
#include "install/platform_kind.h"

namespace {
struct ProductFile {
    const char* name;
    int element;
};

const ProductFile kProductFiles[] = {
    {FILE_UNINSTALLER, kElementStub},   {FILE_PROGRAM, kElementProgram},     {FILE_DOCUMENT, kElementDocument},
    {FILE_LICENCE, kElementLicence},    {FILE_WHATS_NEW, kElementWhatsNew},
};

const BYTE kVersions[16] = {7, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

CString SystemFolder() {
    char folder[MAX_PATH];
    AfxGetSystemFolder(folder);  // empty when it cannot be had: then "" as before
    return WithTrailingBackslash(folder);
}

// Every missing level, not just the last: a new nested folder must not end
// in a failure that blames a running copy of the product.
void CreateFolderTree(const CString& folder) {
    SECURITY_ATTRIBUTES security = {};
    ForEachFolderLevel(folder, folder.GetLength(), [&](size_t length) {
        CString level(folder, static_cast<int>(length));
        CreateDirectoryA(level, &security);
    });
}

// A failed open and a failed write (a full disk) both count as a failed file.
bool WriteProductFile(const CString& path, const PayloadSegment& element) {
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite)) return false;
    BOOL written = file.Write(element.data, element.size);
    file.Close();
    return written != FALSE;
}

bool WriteProductFiles(const CString& folder, const PayloadArray& payload) {
    bool allWritten = true;
    for (const ProductFile& file : kProductFiles) {
        if (!WriteProductFile(folder + file.name, payload[file.element])) allWritten = false;
    }
    return allWritten;
}

void WriteStringValue(HKEY key, const char* name, const CString& text, int platformKind) {
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<const char*>(text)),
                   StringValueByteCount(text.GetLength(), platformKind));
}

bool WriteProductKey(const CString& folder) {
    RegKeyHolder key;
    if (key.Create(HKEY_CURRENT_USER, PRODUCT_KEY_PATH, KEY_ALL_ACCESS) != ERROR_SUCCESS) return false;
    int platformKind = GetPlatformKind();
    WriteStringValue(key.Key(), VALUE_DISPLAY_NAME, DISPLAY_NAME, platformKind);
    WriteStringValue(key.Key(), VALUE_UNINSTALL_STRING, folder + FILE_UNINSTALLER, platformKind);
    RegSetValueExA(key.Key(), VALUE_VERSIONS, 0, REG_BINARY, kVersions, sizeof(kVersions));
    return true;
}

bool Fail() {
    AfxMessageBox(TEXT_INSTALL_FAILED, MB_OK, 0);
    return false;
}
}  // namespace

bool InstallFiles(InstallChoices& choices, const PayloadArray& payload) {
    CString systemFolder = SystemFolder();
    SetCurrentDirectoryA(systemFolder);

    // A payload without all five product files installs nothing: the
    // engine would otherwise read elements that are not there.
    if (payload.GetSize() < kProductElementCount) return Fail();

    if (choices.adChoice == 0 && !RunAdRuntimeBlock(systemFolder, choices.adRuntimeState, payload)) return false;

    choices.installFolder = WithTrailingBackslash(choices.installFolder);
    const CString folder = choices.installFolder;
    CreateFolderTree(folder);

    bool success = WriteProductFiles(folder, payload);
    if (!WriteProductKey(folder)) success = false;
    return success ? true : Fail();
}
