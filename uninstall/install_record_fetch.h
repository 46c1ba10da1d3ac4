// Reading the installation record ("Install") from the open product key.
#pragma once

#include "core/install_record.h"
#include "core/reg_key_holder.h"

// Fetches the record into a buffer of kMaxInstallRecordSize bytes and
// checks it (core/install_record_rule.h): false when the value is missing,
// longer, of another type or not a record this system writes. The
// installation folder comes back in its normalised form.
bool FetchInstallRecord(const RegKeyHolder& productKey, InstallRecordParts* record);
