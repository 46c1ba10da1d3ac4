#include "uninstall/install_record_fetch.h"

#include "core/constants.h"
#include "core/install_record_rule.h"
#include "core/protected_folders.h"
#include "core/reg_key_holder.h"

bool FetchInstallRecord(InstallRecordParts* record) {
    RegKeyHolder productKey;
    if (productKey.Open(HKEY_CURRENT_USER, PRODUCT_KEY_PATH, KEY_ALL_ACCESS) != ERROR_SUCCESS) return false;
    BYTE buffer[kMaxInstallRecordSize];
    DWORD size = sizeof(buffer);
    DWORD type = REG_NONE;
    if (RegQueryValueExA(productKey.Key(), VALUE_INSTALL_RECORD, nullptr, &type, buffer, &size) != ERROR_SUCCESS)
        return false;
    ProtectedFolders windows;
    return CheckInstallRecord(type, buffer, size, windows.List(), windows.Count(), record);
}
