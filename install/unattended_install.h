// The installation that administrators script: "Setup.exe /S [/D=FOLDER]".
// No window at all; the product alone (never the advertising runtime,
// whose licence nobody agreed to); the folder rules of the options page.
#pragma once

#include "core/payload_segment.h"
#include "core/unattended_options.h"

// Installs into the given folder or the default one, then does what the
// finish dialog does with every box ticked but the product's start.
// Returns the exit code (core/exit_codes.h): refused (a folder the rules
// refuse, or one that holds someone else's files,
// which nobody is there to agree to), failed (a file or value could not be
// written) or done.
int RunUnattendedInstall(const UnattendedOptions& options, const PayloadArray& payload);
