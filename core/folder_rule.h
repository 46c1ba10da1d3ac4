// Which installation folders the program accepts, and the one form in which
// it then uses them. Platform-free: the caller names the Windows folder (in
// every form it may be written in) and asks the system about drives itself.
//
// Every path that installs checks its folder with this rule: the options
// page before anything is written, the engine again, and the unattended run.
#pragma once

#include "framework/cstring.h"

enum class FolderVerdict {
    Accepted,
    Empty,          // nothing but blanks
    Relative,       // not a full path: it would land in whatever folder is current
    InvalidName,    // a name Windows cannot create (< > : " | ? *, a control character, only dots, a device: NUL, COM1, ...)
    DriveRoot,      // "C:\" or "\\server\share\" itself: the product's files would mix with the drive's
    InsideWindows,  // the Windows folder or below it, the System folder among them
    TooLong,        // the product's longest file there would not fit in a path
    // Set by the platform's check (install/folder_check.h), never by the rule:
    NoSuchDrive,  // the drive letter names no drive
    NotAFolder,   // a file already has the folder's name
};

// The product's files there, relative to the folder: the fixed names are at
// most 13 bytes; the product names its cache files in "Cache\" itself, and
// the rule keeps room for such a name of up to 64 bytes.
const int kCacheFileNameReserve = 64;
const int kLongestProductFile = 6 + kCacheFileNameReserve;
// MAX_PATH less its NUL, less that file: the longest folder accepted, its
// trailing backslash included.
const int kLongestInstallFolder = 259 - kLongestProductFile;

struct FolderRuleResult {
    FolderVerdict verdict;
    // The folder as the program uses it: backslashes only, "." and ".."
    // resolved, repeated backslashes and the trailing blanks and dots of
    // each name dropped (Windows drops them when it creates a folder, so
    // that record and folder agree), one trailing backslash. Set for
    // Accepted, InsideWindows and TooLong; for DriveRoot it is the root.
    CString folder;
};

// windowsFolders: the Windows and System folders in each form they may be
// written in (long and short); a folder equal to or below any of them is
// refused. Empty entries are ignored.
FolderRuleResult ApplyFolderRule(const char* typed, const char* const* windowsFolders, int windowsFolderCount);

// True for a full path: a drive letter, a colon and a backslash, or a UNC
// path naming a server and a share.
bool IsFullPath(const char* path);
