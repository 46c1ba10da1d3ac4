#include "core/install_record.h"

#include <string.h>

uint32_t InstallRecordSize(const char* installFolder, const char* desktopFolder, const char* programsFolder) {
    return static_cast<uint32_t>(strlen(installFolder) + strlen(desktopFolder) + strlen(programsFolder) + 3);
}

uint32_t ComposeInstallRecord(const char* installFolder, const char* desktopFolder, const char* programsFolder,
                              uint8_t* record) {
    const char* const texts[] = {installFolder, desktopFolder, programsFolder};
    uint32_t at = 0;
    // Each text with its NUL, copied a byte at a time: no length to measure
    // first, as the caller's size already holds them all.
    for (const char* text : texts)
        while ((record[at++] = static_cast<uint8_t>(*text++)) != 0) {
        }
    return at;
}

namespace {
// The string that starts at *at, up to its NUL or the end of the data;
// *at moves past the NUL.
CString NextString(const uint8_t* record, uint32_t count, uint32_t* at) {
    uint32_t start = *at;
    uint32_t end = start;
    while (end < count && record[end] != 0) ++end;
    *at = end < count ? end + 1 : count;
    return CString(reinterpret_cast<const char*>(record + start), static_cast<int>(end - start));
}
}  // namespace

InstallRecordParts SplitInstallRecord(const uint8_t* record, uint32_t count) {
    uint32_t at = 0;
    // A braced list runs in order, and each string is made in its place:
    // no temporaries to assign and destroy.
    return InstallRecordParts{NextString(record, count, &at), NextString(record, count, &at),
                              NextString(record, count, &at)};
}
