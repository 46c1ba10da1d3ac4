// Reading the installation record ("Install") from the product key.
#pragma once

#include "core/install_record.h"

// Opens the product key (for all access, as the runs that delete it need),
// fetches the record into a buffer of kMaxInstallRecordSize bytes and
// checks it (core/install_record_rule.h): false when the key cannot be
// opened, or the value is missing, longer, of another type or not a record
// this system writes. The installation folder comes back in its normalised
// form.
bool FetchInstallRecord(InstallRecordParts* record);
