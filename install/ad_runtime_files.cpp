#include "install/ad_runtime_files.h"

#include <windows.h>

#include "core/constants.h"
#include "install/delete_at_restart.h"
#include "install/whole_file.h"

const char* const kAdRuntimeFiles[kAdRuntimeFileCount] = {
    AD_RUNTIME_FILE_IMAGE, AD_RUNTIME_FILE_IPC_CLIENT, AD_RUNTIME_SETUP, AD_RUNTIME_FILE_TFDE, AD_RUNTIME_FILE_HTMDENG,
};

namespace {
const char kNewExtension[] = ".new";
const char kMarker[] = AD_RUNTIME_FILE_IMAGE ".replacing";

// A path in the System folder: the folder (less than MAX_PATH) and the
// longest name with its extension ("AdImage.dll.replacing") always fit.
struct RuntimePath {
    __attribute__((noinline)) RuntimePath(const char* systemFolder, const char* name, const char* extension = "") {
        wsprintfA(text, "%s%s%s", systemFolder, name, extension);
    }
    operator const char*() const { return text; }
    char text[MAX_PATH + 32];
};

bool Exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

void DeleteNewFiles(const char* systemFolder) {
    for (const char* name : kAdRuntimeFiles) DeleteFileA(RuntimePath(systemFolder, name, kNewExtension));
}

// Writes one new file in the System folder; when that fails, notes it and
// deletes every ".new" file again.
bool WriteOrUndo(const char* systemFolder, const char* path, const void* data, DWORD size, WriteFailure* failure) {
    DWORD error = WriteWholeFile(path, data, size);
    if (error == ERROR_SUCCESS) return true;
    failure->Note(path, error);
    DeleteNewFiles(systemFolder);
    return false;
}

// Replaces installed with replacement in one step where the system can
// (NT); Windows 95, 98 and Me lack that, and delete, then rename.
bool ReplaceWith(const char* replacement, const char* installed) {
    if (MoveFileExA(replacement, installed, MOVEFILE_REPLACE_EXISTING)) return true;
    if (GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) return false;
    if (!DeleteFileA(installed) && GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    return MoveFileA(replacement, installed) != FALSE;
}
}  // namespace

bool WriteNewRuntimeFiles(const char* systemFolder, const PayloadArray& payload, WriteFailure* failure) {
    for (int i = 0; i < kAdRuntimeFileCount; ++i) {
        RuntimePath path(systemFolder, kAdRuntimeFiles[i], kNewExtension);
        const PayloadSegment& element = payload[kElementAdImage + i];
        if (!WriteOrUndo(systemFolder, path, element.data, element.size, failure)) return false;
    }
    return WriteOrUndo(systemFolder, RuntimePath(systemFolder, kMarker), "", 0, failure);
}

void PutNewRuntimeFilesInPlace(const char* systemFolder, bool moveAside) {
    for (const char* name : kAdRuntimeFiles) {
        RuntimePath installed(systemFolder, name), replacement(systemFolder, name, kNewExtension);
        // Already in place (a stopped run got this far).
        if (!Exists(replacement)) continue;
        if (moveAside) {
            // A rename that fails (a ".del" left from an earlier replacement,
            // before a restart; or the file already moved aside by a stopped
            // run) leaves the file to be replaced in place.
            RuntimePath aside(systemFolder, name, AD_RUNTIME_ASIDE_EXTENSION);
            MoveFileA(installed, aside);
            DeleteAtRestart(aside);
        }
        if (!ReplaceWith(replacement, installed)) DeleteFileA(replacement);
    }
    DeleteFileA(RuntimePath(systemFolder, kMarker));
}

void FinishInterruptedRuntimeReplacement(const char* systemFolder) {
    if (Exists(RuntimePath(systemFolder, kMarker))) PutNewRuntimeFilesInPlace(systemFolder, true);
    else DeleteNewFiles(systemFolder);
}
