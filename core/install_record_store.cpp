#include "core/install_record_store.h"

#include <stdlib.h>

#include "core/constants.h"
#include "core/install_record.h"
#include "core/install_record_rule.h"
#include "core/protected_folders.h"
#include "core/reg_key_holder.h"

LONG StoreInstallRecord(const char* installFolder, const char* desktopFolder, const char* programsFolder) {
    uint32_t size = InstallRecordSize(installFolder, desktopFolder, programsFolder);
    uint8_t* record = static_cast<uint8_t*>(malloc(size));
    if (!record) return ERROR_NOT_ENOUGH_MEMORY;
    ComposeInstallRecord(installFolder, desktopFolder, programsFolder, record);
    RegKeyHolder key;
    LONG result = key.Create(HKEY_CURRENT_USER, PRODUCT_KEY_PATH, KEY_ALL_ACCESS);
    if (result == ERROR_SUCCESS)
        result = RegSetValueExA(key.Key(), VALUE_INSTALL_RECORD, 0, kInstallRecordType, record, size);
    free(record);
    return result;
}

bool FetchInstallRecord(const RegKeyHolder& productKey, InstallRecordParts* record) {
    BYTE buffer[kMaxInstallRecordSize];
    DWORD size = sizeof(buffer);
    DWORD type;  // read only when the value was read
    if (RegQueryValueExA(productKey.Key(), VALUE_INSTALL_RECORD, nullptr, &type, buffer, &size) != ERROR_SUCCESS)
        return false;
    ProtectedFolders windows;
    return CheckInstallRecord(type, buffer, size, windows.List(), windows.Count(), record);
}

bool ReadInstallRecord(InstallRecordParts* record) {
    RegKeyHolder key;
    return key.Open(HKEY_CURRENT_USER, PRODUCT_KEY_PATH, KEY_READ) == ERROR_SUCCESS && FetchInstallRecord(key, record);
}
