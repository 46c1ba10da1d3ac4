// The installation engine: writes the product's files and the product key's
// values in one synchronous pass. The options page runs it from Finish.
#pragma once

#include "core/payload_segment.h"
#include "framework/cstring.h"

struct InstallChoices {
    CString installFolder;  // as typed or picked; gets its trailing backslash here
    int adChoice;           // 0 with the advertising runtime, 1 without
    int adRuntimeState;     // the probe's result, 0 to 4
};

// True when all five product files were written and the product key was
// created; false when the user declined the advertising runtime's licence
// (silently) or anything failed (after the one failure message). Leaves the
// System folder as the current directory.
bool InstallFiles(InstallChoices& choices, const PayloadArray& payload);
