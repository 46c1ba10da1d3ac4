// Running a Unix program from inside Wine, for what only the host can do
// (a screenshot of the X display, for one).
//
// How: Wine's CreateProcess starts a Unix executable when handed its path on
// one of Wine's drives (here /bin/sh, as "Z:\bin\sh" or whatever name
// wine_get_dos_file_name gives it), passing the command line split by the
// usual Windows quoting rules as argv and our environment (DISPLAY, PATH,
// HOME) along. It hands back no process handle, so nothing
// can be waited on; instead the shell writes the program's exit status to a
// file once the program has ended (renamed into place, so it is never seen
// half written), and we poll for that file with a deadline.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct UnixCommandResult {
    bool finished = false;  // false: it could not be started or did not end in time
    int exitStatus = -1;
    std::string output;     // what it wrote to stdout and stderr
};

// Runs argv (argv[0] looked up on PATH) and waits for it up to timeoutMs.
UnixCommandResult RunUnixCommand(const std::vector<std::string>& argv, DWORD timeoutMs);

// The Unix path of a Windows path (empty when Wine cannot name it), and the
// Windows path (on Wine's drives) of a Unix path.
std::string UnixPathOf(const std::string& windowsPath);
std::string WindowsPathOf(const std::string& unixPath);

// A file name in the temporary folder that no other call of this process
// hands out; the file is not created.
std::string UniqueTemporaryPath(const std::string& stem, const std::string& extension);
