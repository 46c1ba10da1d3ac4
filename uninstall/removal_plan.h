// What the uninstaller removes, worked out from the installation record
// alone. Platform-free: the runs carry the plan out step by step.
#pragma once

#include <stdint.h>

#include "core/folder_path.h"
#include "core/install_record.h"
#include "framework/cstring.h"

struct RemovalPlan {
    CString installFolder;  // with its trailing backslash
    // The product's files, in the order they are deleted.
    CString files[7];
    int fileCount;
    CString cacheFolder;   // installation folder + "Cache", no trailing backslash
    CString cachePattern;  // cacheFolder + "\*.tfc"
    CString desktopShortcut;   // empty: no desktop shortcut was recorded
    CString groupFolder;       // empty: no Programs group was recorded
    CString groupShortcuts[2];
};

RemovalPlan PlanRemoval(const InstallRecordParts& record);

// The advertising runtime's removal: its setup program with these parameters.
const char* AdRuntimeUninstallParameters();

// Where the recorded installation keeps its uninstaller.
CString RecordedUninstallerPath(const CString& installFolder);

// The cleanup copy's command line. Both paths are quoted, so a temporary
// folder with a blank in its path still splits into the same three pieces.
// extraArguments (may be empty or null) follows after a blank.
// processHandle is a real handle (OpenProcess gives no pseudo handles), so
// it is never negative and is written without a sign.
CString CleanupCommandLine(const char* copyPath, long processHandle, const char* uninstallerPath,
                           const char* extraArguments = nullptr);
