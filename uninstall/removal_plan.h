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
CString AdRuntimeUninstallParameters();

// The installation folder as the cleanup copy removes it: exactly one
// trailing backslash taken off.
CString FolderToRemove(const CString& installFolder);

// Where the recorded installation keeps its uninstaller.
CString RecordedUninstallerPath(const CString& installFolder);

// The cleanup copy's command line. Both paths are quoted, so a temporary
// folder with a blank in its path still splits into the same three pieces.
CString CleanupCommandLine(const char* copyPath, long processHandle, const char* uninstallerPath);

// What the cleanup copy reads back from its command line: CleanupCommandLine's
// pieces (core/command_line.h), and whether " /S" follows them.
struct CleanupArguments {
    long processHandle;       // 0 unless the second piece is decimal digits only
    CString uninstallerPath;  // the third piece without its quotes; empty when there is none
    bool quiet;               // "/S" (or "/s") is the next word after the uninstaller's path
};
CleanupArguments ReadCleanupCommandLine(const char* commandLine);
