// The run of the uninstaller's temporary copy, chosen by its command line.
#pragma once

// Removes the uninstaller, the installation folder (when empty) and the
// product key, after the uninstaller that started this copy has ended.
// Acts only for such an uninstaller: the first argument must be a handle
// that can be waited on and has ended, the second the recorded
// installation's Uninstall.exe; otherwise it ends at once, changing and
// showing nothing. Returns the exit code (core/exit_codes.h).
int RunCleanup();
