// What closes a successful installation: the shortcuts, the installation
// record that names them, the update-check setting and the start of the
// product. The finish dialog does it on OK with the user's choices; the
// unattended run does it with every choice but the start.
#pragma once

#include "framework/cstring.h"
#include "install/write_failure.h"

struct FinishChoices {
    bool startMenuShortcut;
    bool desktopShortcut;
    bool runProgram;
    bool checkUpdates;
};

// installFolder ends in a backslash. COM must be initialised. Every step
// runs whatever failed before it; the first failure is noted (a shortcut,
// the record or the setting that could not be written).
void FinishInstallation(const CString& installFolder, const FinishChoices& choices, WriteFailure* failure);
