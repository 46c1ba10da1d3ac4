// The installation engine: writes the product's files and the product key's
// values in one synchronous pass. The options page runs it from Finish; the
// unattended run calls it without a window.
#pragma once

#include "core/payload_segment.h"
#include "framework/cstring.h"

struct InstallChoices {
    CString installFolder;  // as typed or picked; the engine's normalised form afterwards
    int adChoice;           // 0 with the advertising runtime, 1 without
    int adRuntimeState;     // the probe's result, 0 to 4
};

// Refused and Failed come with a message and stay the last two
// (InstallFiles tests for them at once).
enum class InstallOutcome {
    Installed,  // every product file and value written, the uninstall entry too
    Declined,   // the advertising runtime's licence was not accepted: nothing written
    Refused,    // the folder rules refused the folder: nothing written
    Failed,     // something could not be written (see the message)
};

// Shows nothing but the advertising runtime's licence (only with adChoice 0,
// before anything is written). For Refused and Failed, *message says what
// is wrong. The order keeps an interrupted run undoable: the folder, then
// the installation record naming it, then the files, so that the folder's
// own Uninstall.exe can always remove what was written; the runtime's files
// go into the System folder only once the product is in place. Leaves the
// System folder current.
InstallOutcome RunInstallation(InstallChoices& choices, const PayloadArray& payload, CString* message);

// As the wizard runs it: a refusal or failure is shown in a message box
// owned by the window the user works in. True only when installed.
bool InstallFiles(InstallChoices& choices, const PayloadArray& payload);
