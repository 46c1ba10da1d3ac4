// Shell link files (".lnk"), made through the shell's link object.
#pragma once

#include <windows.h>

// Writes linkPath (replacing a file of that name) as a link that starts
// targetPath in workingDirectory, with description as its description.
// COM must be initialised on the calling thread, and linkPath's folder must
// exist. The first failure comes back as a negative HRESULT (a target the
// link object refuses among them: then no link is made); a link path
// that does not fit MAX_PATH UTF-16 units fails before anything is made.
HRESULT CreateShortcut(const char* targetPath, const char* linkPath, const char* description,
                       const char* workingDirectory);
