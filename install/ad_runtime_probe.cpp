#include "install/ad_runtime_probe.h"

#include <windows.h>

#include "core/constants.h"
#include "framework/afx.h"
#include "framework/system_library.h"
#include "install/ad_runtime_files.h"
#include "install/ad_runtime_state.h"
#include "install/file_version.h"
#include "install/whole_file.h"

namespace {
// Loaded by its full path in the System folder, where the runtime lives,
// never by bare name: a copy planted beside the installer or in the current
// directory would otherwise run its initialisation with the installer's
// rights. Its own dependencies are looked for beside it first.
bool HasRuntimeExports(const char* library) {
    HMODULE module = LoadLibraryExA(library, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) return false;
    bool both = GetProcAddress(module, AD_RUNTIME_EXPORT_INITIALIZE) != nullptr &&
                GetProcAddress(module, AD_RUNTIME_EXPORT_START_MESSAGING) != nullptr;
    FreeLibrary(module);
    return both;
}

// The version functions read files only, so the payload's library goes to a
// temporary copy first. Both the copy and the empty file that
// GetTempFileNameA creates to reserve its name are deleted again.
// 0 when the copy cannot be made or carries no readable version.
uint64_t PayloadCopyVersion(const FileVersionReader& versions, const PayloadSegment& library) {
    char folder[MAX_PATH];
    DWORD length = GetTempPathA(MAX_PATH, folder);
    if (length == 0 || length >= MAX_PATH) return 0;
    char reserved[MAX_PATH];
    if (GetTempFileNameA(folder, AD_RUNTIME_PROBE_PREFIX, 0, reserved) == 0) return 0;
    const CString copy = CString(reserved) + AD_RUNTIME_PROBE_EXTENSION;

    uint64_t version = 0;
    if (WriteWholeFile(copy, library.data, library.size) == ERROR_SUCCESS) versions.Read(copy, &version);
    DeleteFileA(copy);
    DeleteFileA(reserved);
    return version;
}
}  // namespace

int ProbeAdRuntime(const PayloadArray& payload) {
    char systemFolder[MAX_PATH];
    if (!AfxGetSystemFolder(systemFolder)) return kAdRuntimeAbsent;
    // A replacement that a stopped run left is finished first, so that the
    // probe sees the runtime of one version.
    FinishInterruptedRuntimeReplacement(systemFolder);
    const CString installed = CString(systemFolder) + AD_RUNTIME_LIBRARY;
    if (!HasRuntimeExports(installed)) return kAdRuntimeAbsent;
    if (!payload.Has(kElementAdImage)) return kAdRuntimeNotCarried;

    FileVersionReader versions;
    uint64_t payloadCopy = PayloadCopyVersion(versions, payload[kElementAdImage]);
    uint64_t installedVersion = 0;
    // A runtime whose version cannot be read counts as none: its files are
    // then written over it.
    if (!versions.Read(installed, &installedVersion)) return kAdRuntimeAbsent;
    return CompareAdRuntimeVersions(payloadCopy, installedVersion);
}
