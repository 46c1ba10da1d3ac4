#include "uninstall/install_record_fetch.h"

#include "core/constants.h"
#include "core/install_record_rule.h"
#include "core/protected_folders.h"

bool FetchInstallRecord(const RegKeyHolder& productKey, InstallRecordParts* record) {
    BYTE buffer[kMaxInstallRecordSize];
    DWORD size = sizeof(buffer);
    DWORD type = REG_NONE;
    if (RegQueryValueExA(productKey.Key(), VALUE_INSTALL_RECORD, nullptr, &type, buffer, &size) != ERROR_SUCCESS)
        return false;
    ProtectedFolders windows;
    return CheckInstallRecord(type, buffer, size, windows.List(), windows.Count(), record);
}
