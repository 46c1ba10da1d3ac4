// The unattended mode that administrators script: "/S" right after the
// program's path, optionally followed by "/D=FOLDER", which takes the rest
// of the line (blanks included, no quotes). Platform-free.
#pragma once

#include "framework/cstring.h"

struct UnattendedOptions {
    bool unattended = false;   // "/S" (or "/s") came first
    bool malformed = false;    // something other than "/D=..." followed it
    bool folderGiven = false;  // "/D=" followed
    CString folder;            // what followed "/D=", to its end (one pair of quotes around it dropped)
};

// Without "/S" as the first argument nothing is unattended: the program
// then runs as it always does, whatever else the line holds.
UnattendedOptions ParseUnattendedOptions(const char* commandLine);
