#include "core/canonical_path.h"

#include <string.h>
#include <windows.h>

namespace {
// A path in the one form that names a file the same way however it was
// typed: full, then in its short (8.3) form where the file system has one,
// without a trailing backslash (a drive's root keeps its own).
// GetShortPathNameA exists on every target system; GetLongPathNameA is
// missing on Windows 95 and NT 4. False when the path does not fit.
bool CanonicalPath(const char* path, char (&canonical)[MAX_PATH]) {
    char full[MAX_PATH];
    DWORD fullLength = GetFullPathNameA(path, MAX_PATH, full, nullptr);
    if (fullLength == 0 || fullLength >= MAX_PATH) return false;
    DWORD length = GetShortPathNameA(full, canonical, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        strcpy(canonical, full);
        length = fullLength;
    }
    if (length > 3 && canonical[length - 1] == '\\') canonical[length - 1] = 0;
    return true;
}
}  // namespace

bool SamePath(const char* first, const char* second) {
    char canonicalFirst[MAX_PATH], canonicalSecond[MAX_PATH];
    return CanonicalPath(first, canonicalFirst) && CanonicalPath(second, canonicalSecond) &&
           lstrcmpiA(canonicalFirst, canonicalSecond) == 0;
}
