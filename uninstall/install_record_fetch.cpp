#include "uninstall/install_record_fetch.h"

#include "core/constants.h"

bool FetchInstallRecord(const RegKeyHolder& productKey, InstallRecordParts* record) {
    BYTE buffer[kMaxInstallRecordSize];
    DWORD size = sizeof(buffer);
    DWORD type;
    if (RegQueryValueExA(productKey.Key(), VALUE_INSTALL_RECORD, nullptr, &type, buffer, &size) != ERROR_SUCCESS)
        return false;
    *record = SplitInstallRecord(buffer, size);
    return true;
}
