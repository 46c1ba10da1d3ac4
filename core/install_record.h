// The installation record: the "Install" value of the product key, three
// ANSI strings each followed by one NUL, nothing before, between or after:
//
//   installation folder \0 desktop folder \0 Programs folder \0
//
// Either shell folder may be empty (no shortcut was made there). Platform-free.
#pragma once

#include <stdint.h>

#include "framework/cstring.h"

// The most a reader accepts: three paths of MAX_PATH bytes.
const uint32_t kMaxInstallRecordSize = 780;

// L1 + L2 + L3 + 3.
uint32_t InstallRecordSize(const char* installFolder, const char* desktopFolder, const char* programsFolder);

// Writes the record into record, which has room for InstallRecordSize bytes;
// returns the byte count written.
uint32_t ComposeInstallRecord(const char* installFolder, const char* desktopFolder, const char* programsFolder,
                              uint8_t* record);

struct InstallRecordParts {
    CString installFolder;
    CString desktopFolder;
    CString programsFolder;
};

// Splits count bytes as read from the registry. Reads nothing at or past
// count: a string without its NUL ends at the end of the data, and strings
// the data does not reach are empty.
InstallRecordParts SplitInstallRecord(const uint8_t* record, uint32_t count);
