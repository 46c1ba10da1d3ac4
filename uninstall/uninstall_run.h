// The run of the installed "Uninstall.exe" (started without a payload).
#pragma once

// Confirms, checks the record and that it belongs to this uninstaller's
// folder, waits for files in use, removes the installation and hands over
// to the cleanup copy. Returns the exit code (core/exit_codes.h): done only
// when the copy was started with everything else removed. Quiet (the
// unattended "Uninstall.exe /S"), it asks nothing and shows nothing: a
// file in use then refuses like a Cancel.
int RunUninstall(bool quiet);
