// The advertising runtime's part of an installation, when the user chose
// the runtime: its licence first, before anything is written; its files
// and its setup program once the product itself is in place.
#pragma once

#include "core/payload_segment.h"
#include "framework/cstring.h"
#include "install/write_failure.h"

// Whether the runtime comes along: the options page offers the choice only
// when the payload holds what it reads (install/ad_choice_rule.h); for any
// other caller the runtime then does not come, as with "without".
bool AdRuntimeComesAlong(int adChoice, int adRuntimeState, const PayloadArray& payload);

// Shows the runtime's licence; true only when the user accepted it.
bool AdRuntimeLicenceAccepted(const PayloadArray& payload);

// Deploys the runtime's files into systemFolder (ending in a backslash)
// when adRuntimeState asks for it, then starts its setup program from the
// System folder (not at all when the system cannot name that folder). False
// (noted) when a new file could not be written: the installed ones are
// untouched and the setup program does not start.
bool DeployAdRuntime(const CString& systemFolder, int adRuntimeState, const PayloadArray& payload,
                     WriteFailure* failure);
