#include "core/install_record_rule.h"

#include "core/folder_rule.h"

namespace {
// The number of NUL bytes, and whether the value ends in one.
bool EndsAfterThirdNul(const uint8_t* record, uint32_t count) {
    int nuls = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (record[i] != 0) continue;
        if (++nuls == 3) return i == count - 1;
    }
    return false;
}

// A shell folder as recorded: none (no shortcut was made there) or a full path.
bool IsShellFolder(const CString& folder) { return folder.IsEmpty() || IsFullPath(folder); }
}  // namespace

bool CheckInstallRecord(uint32_t type, const uint8_t* record, uint32_t count, const char* const* windowsFolders,
                        int windowsFolderCount, InstallRecordParts* parts) {
    if (type != kInstallRecordType || !EndsAfterThirdNul(record, count)) return false;
    InstallRecordParts split = SplitInstallRecord(record, count);

    FolderRuleResult folder = ApplyFolderRule(split.installFolder, windowsFolders, windowsFolderCount);
    if (folder.verdict != FolderVerdict::Accepted) return false;
    if (!IsShellFolder(split.desktopFolder) || !IsShellFolder(split.programsFolder)) return false;

    parts->installFolder = folder.folder;
    parts->desktopFolder = split.desktopFolder;
    parts->programsFolder = split.programsFolder;
    return true;
}
