// Loading system libraries so that a DLL planted beside the program (a
// download folder) or in the current directory is never the one loaded: the
// program often runs as administrator, and a library's initialisation runs
// with the program's rights.
#pragma once

#include <windows.h>

// Restricts the process's library search to the System folder (and what the
// application's manifest redirects to), where Windows offers it
// (SetDefaultDllDirectories, looked up at run time: older systems lack it).
// Also takes the current directory out of the search where that is possible.
// Called once at start-up, before any library is loaded by name.
void AfxRestrictDllSearch();

// Loads a system library by its file name ("riched32.dll") from the System
// folder only; null when it is not there.
HMODULE AfxLoadSystemLibrary(const char* fileName);

// The System folder with a trailing backslash, into a buffer of MAX_PATH
// bytes; FALSE when it does not fit with room for a file name.
BOOL AfxGetSystemFolder(char* buffer);

// A function of a loaded library, typed; null when the library lacks it.
template <typename Function>
Function AfxGetProcAddress(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}
