// The installation record ("Install") in the product key: written by the
// installation, read and trusted only when sound (core/install_record_rule.h).
#pragma once

#include <windows.h>

#include "core/install_record.h"
#include "core/reg_key_holder.h"

// Creates or opens the product key and replaces "Install" with the record
// of these three folders. ERROR_SUCCESS, or the first error of the key's
// creation or the value's write.
LONG StoreInstallRecord(const char* installFolder, const char* desktopFolder, const char* programsFolder);

// Fetches the record from the open product key into a buffer of
// kMaxInstallRecordSize bytes and checks it: false when the value is
// missing, longer, of another type or not a record this system writes.
// The installation folder comes back in its normalised form.
bool FetchInstallRecord(const RegKeyHolder& productKey, InstallRecordParts* record);

// The same from the product key, opened for reading alone.
bool ReadInstallRecord(InstallRecordParts* record);
