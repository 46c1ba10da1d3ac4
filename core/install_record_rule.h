// When the installation record may be trusted. The uninstaller deletes what
// the record names, so a record this system would never have written (cut
// short, of another type, naming a drive's root or the Windows folder)
// must change nothing. Platform-free.
#pragma once

#include <stdint.h>

#include "core/install_record.h"

// The registry type the record is written with (REG_BINARY).
const uint32_t kInstallRecordType = 3;

// True when the value is a sound record: of type REG_BINARY; exactly three
// strings, each ending in a NUL inside the value and nothing after the
// third; the first an installation folder that the folder rule accepts
// (windowsFolders as for ApplyFolderRule); the other two empty or full
// paths. Then *parts holds the three strings, the installation folder in
// the rule's normalised form (with its trailing backslash).
bool CheckInstallRecord(uint32_t type, const uint8_t* record, uint32_t count, const char* const* windowsFolders,
                        int windowsFolderCount, InstallRecordParts* parts);
