// Reading the installation record ("Install") from the open product key.
#pragma once

#include "core/install_record.h"
#include "core/reg_key_holder.h"

// Fetches the record into a buffer of kMaxInstallRecordSize bytes; false
// when the value is missing or longer. The value's type is not examined.
bool FetchInstallRecord(const RegKeyHolder& productKey, InstallRecordParts* record);
