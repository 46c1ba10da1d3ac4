#include "install/install_engine.h"

#include <string.h>
#include <windows.h>

#include "core/canonical_path.h"
#include "core/constants.h"
#include "core/folder_path.h"
#include "core/install_record_store.h"
#include "framework/afx.h"
#include "install/ad_runtime_block.h"
#include "install/folder_check.h"
#include "install/folder_levels.h"
#include "install/platform_kind.h"
#include "install/registry_writer.h"
#include "install/whole_file.h"
#include "install/uninstall_entry.h"
#include "install/write_failure.h"

namespace {
// The product's files in element order: file i is payload element i.
const char* const kProductFiles[kProductElementCount] = {
    FILE_UNINSTALLER, FILE_PROGRAM, FILE_DOCUMENT, FILE_LICENCE, FILE_WHATS_NEW,
};
static_assert(kElementStub == 0 && kElementProgram == 1 && kElementDocument == 2 && kElementLicence == 3 &&
                  kElementWhatsNew == 4,
              "kProductFiles follows the element numbers");

const BYTE kVersions[16] = {7, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

bool IsFolder(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Every missing level, not just the last: a new nested folder must not end
// in a failure that blames a running copy of the product. False (with the
// level that could not be made) when the folder does not exist afterwards.
bool CreateFolderTree(const CString& folder, WriteFailure* failure) {
    SECURITY_ATTRIBUTES security = {};
    ForEachFolderLevel(folder, folder.GetLength(), [&](size_t length) {
        CString level(folder, static_cast<int>(length));
        if (CreateDirectoryA(level, &security)) return;
        // The reason first: the check below asks the system again.
        DWORD error = GetLastError();
        if (IsFolder(level)) return;
        failure->Note(level, error == ERROR_ALREADY_EXISTS ? ERROR_DIRECTORY : error);
    });
    return !failure->Happened();
}

// A failed open and a failed write (a full disk) both count as a failed file.
void WriteProductFile(const CString& path, const PayloadSegment& element, WriteFailure* failure) {
    DWORD error = WriteWholeFile(path, element.data, element.size);
    if (error != ERROR_SUCCESS) failure->Note(path, error);
}

// The two string values go without their NUL where the registry does not
// count it (StringValueByteCount).
void WriteProductKey(const CString& folder, WriteFailure* failure) {
    RegistryWriter key(failure);
    if (key.Create(HKEY_CURRENT_USER, PRODUCT_KEY_PATH, KEY_ALL_ACCESS) != ERROR_SUCCESS) return;
    int platformKind = GetPlatformKind();
    const CString uninstaller = folder + FILE_UNINSTALLER;
    key.Value(VALUE_DISPLAY_NAME, REG_SZ, DISPLAY_NAME, StringValueByteCount(sizeof(DISPLAY_NAME) - 1, platformKind));
    key.Value(VALUE_UNINSTALL_STRING, REG_SZ, uninstaller, StringValueByteCount(uninstaller.GetLength(), platformKind));
    key.Value(VALUE_VERSIONS, REG_BINARY, kVersions, sizeof(kVersions));
}

// The record before the first file: a run stopped at any later moment
// leaves a record that names the folder holding the new files. Installing
// again into the same folder keeps the shortcuts the earlier installation
// recorded, so that they are still removed should this run go no further.
bool WriteFolderRecord(const CString& folder, WriteFailure* failure) {
    InstallRecordParts earlier;
    bool sameFolder = ReadInstallRecord(&earlier) && SamePath(earlier.installFolder, folder);
    return sameFolder ? StoreNotedInstallRecord(folder, earlier.desktopFolder, earlier.programsFolder, failure)
                      : StoreNotedInstallRecord(folder, "", "", failure);
}

InstallOutcome Failed(const WriteFailure& failure, CString* message) {
    *message = failure.Message();
    return InstallOutcome::Failed;
}
}  // namespace

InstallOutcome RunInstallation(InstallChoices& choices, const PayloadArray& payload, CString* message) {
    // With its trailing backslash ("\\" when it cannot be had).
    char systemFolder[MAX_PATH];
    if (!AfxGetSystemFolder(systemFolder)) strcpy(systemFolder, "\\");
    SetCurrentDirectoryA(systemFolder);

    // A payload without all five product files installs nothing: the
    // engine would otherwise read elements that are not there.
    // The message is a failure's heading alone, as nothing was written.
    if (payload.GetSize() < kProductElementCount) {
        *message = TEXT_INSTALL_FAILED;
        return InstallOutcome::Failed;
    }

    // Checked here too, whoever the caller: nothing is written for a
    // folder the rules refuse.
    FolderRuleResult check = CheckInstallFolder(choices.installFolder);
    if (check.verdict != FolderVerdict::Accepted) {
        *message = FolderRefusalText(check, choices.installFolder);
        return InstallOutcome::Refused;
    }
    choices.installFolder = check.folder;
    const CString& folder = choices.installFolder;

    // The runtime's licence before anything is written: declined, nothing is.
    const bool withRuntime = AdRuntimeComesAlong(choices.adChoice, choices.adRuntimeState, payload);
    if (withRuntime && !AdRuntimeLicenceAccepted(payload)) return InstallOutcome::Declined;

    WriteFailure failure;
    if (!CreateFolderTree(folder, &failure) || !WriteFolderRecord(folder, &failure)) return Failed(failure, message);
    for (int i = 0; i < kProductElementCount; ++i) WriteProductFile(folder + kProductFiles[i], payload[i], &failure);
    WriteProductKey(folder, &failure);
    // The System folder changes only for a product that is in place.
    if (withRuntime && !failure.Happened()) DeployAdRuntime(systemFolder, choices.adRuntimeState, payload, &failure);
    WriteUninstallEntry(folder, payload, &failure);
    return failure.Happened() ? Failed(failure, message) : InstallOutcome::Installed;
}

// Out of line: inlined into its caller it made the stub larger.
__attribute__((noinline)) bool InstallFiles(InstallChoices& choices, const PayloadArray& payload) {
    CString message;
    InstallOutcome outcome = RunInstallation(choices, payload, &message);
    // Refused and Failed are the outcomes that come with a message.
    if (outcome >= InstallOutcome::Refused) AfxMessageBox(message, MB_OK, 0);
    return outcome == InstallOutcome::Installed;
}
