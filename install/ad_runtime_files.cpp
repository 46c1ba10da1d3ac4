#include "install/ad_runtime_files.h"

#include <windows.h>

#include "core/constants.h"
#include "core/text_join.h"
#include "install/at_restart.h"
#include "install/whole_file.h"

const char* const kAdRuntimeFiles[kAdRuntimeFileCount] = {
    AD_RUNTIME_FILE_IMAGE, AD_RUNTIME_FILE_IPC_CLIENT, AD_RUNTIME_SETUP, AD_RUNTIME_FILE_TFDE, AD_RUNTIME_FILE_HTMDENG,
};

namespace {
const char kNewExtension[] = ".new";
const char kMarker[] = AD_RUNTIME_FILE_IMAGE ".replacing";

bool Exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// "<System folder><file i>.new", where file i is written before it replaces
// the installed one.
CString NewFilePath(const CString& systemFolder, int i) {
    return JoinTexts(systemFolder, kAdRuntimeFiles[i], kNewExtension);
}

void DeleteNewFiles(const CString& systemFolder) {
    for (int i = 0; i < kAdRuntimeFileCount; ++i) DeleteFileA(NewFilePath(systemFolder, i));
}

// Replaces installed with replacement in one step where the system can
// (NT); Windows 95, 98 and Me lack that, and delete, then rename.
bool ReplaceWith(const CString& replacement, const CString& installed) {
    if (MoveFileExA(replacement, installed, MOVEFILE_REPLACE_EXISTING)) return true;
    if (GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) return false;
    if (!DeleteFileA(installed) && GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    return MoveFileA(replacement, installed) != FALSE;
}
}  // namespace

// Each file whole (flushed and its size read back, so that a short write is
// never taken for a file), then the empty marker that says they all are.
bool WriteNewRuntimeFiles(const CString& systemFolder, const PayloadArray& payload, WriteFailure* failure) {
    for (int i = 0; i <= kAdRuntimeFileCount; ++i) {
        const bool marker = i == kAdRuntimeFileCount;
        const CString path = marker ? systemFolder + kMarker : NewFilePath(systemFolder, i);
        const PayloadSegment empty = {nullptr, 0};
        const PayloadSegment& element = marker ? empty : payload[kElementAdImage + i];
        DWORD error = WriteWholeFile(path, element.data, element.size);
        if (error == ERROR_SUCCESS) continue;
        failure->Note(path, error);
        DeleteNewFiles(systemFolder);
        return false;
    }
    return true;
}

void PutNewRuntimeFilesInPlace(const CString& systemFolder, bool moveAside, WriteFailure* failure) {
    bool waitsForRestart = false;
    for (int i = 0; i < kAdRuntimeFileCount; ++i) {
        const CString installed = systemFolder + kAdRuntimeFiles[i];
        const CString replacement = NewFilePath(systemFolder, i);
        // Already in place (a stopped run got this far).
        if (!Exists(replacement)) continue;
        // A rename that fails (a ".del" left from an earlier replacement,
        // before a restart; a file held open; the file already moved aside
        // by a stopped run) leaves the file to be replaced in place.
        const CString aside = installed + AD_RUNTIME_ASIDE_EXTENSION;
        const bool movedAside = moveAside && MoveFileA(installed, aside);
        if (ReplaceWith(replacement, installed)) {
            if (movedAside) DeleteAtRestart(aside);
            continue;
        }
        DWORD error = GetLastError();
        // The old file back under its name, whole, until the next start.
        if (movedAside) MoveFileA(aside, installed);
        if (ReplaceAtRestart(replacement, installed)) {
            waitsForRestart = true;
            continue;
        }
        failure->Note(installed, error);
        DeleteFileA(replacement);
    }
    // A ".new" that waits for the restart must survive the next run, which
    // deletes ".new" files only where no marker says they are whole.
    if (!waitsForRestart) DeleteFileA(systemFolder + kMarker);
}

void FinishInterruptedRuntimeReplacement(const char* systemFolder) {
    const CString folder(systemFolder);
    WriteFailure ignored;
    if (Exists(folder + kMarker)) PutNewRuntimeFilesInPlace(folder, true, &ignored);
    else DeleteNewFiles(folder);
}
