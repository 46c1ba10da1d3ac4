// The advertising runtime's part of an installation, run by the engine when
// the user chose the runtime.
#pragma once

#include "core/payload_segment.h"
#include "framework/cstring.h"
#include "install/write_failure.h"

enum class AdBlockOutcome {
    Accepted,  // the licence was accepted (and the files deployed when the probe asked)
    Declined,  // the licence was not accepted: nothing written
    Failed,    // a new runtime file could not be written: the installed ones are untouched
};

// Shows the runtime's licence, deploys its files into systemFolder (ending in
// a backslash) when adRuntimeState asks for it and starts its setup program.
// Reads no element beyond the payload: when it lacks what the choice needs,
// the block does nothing.
AdBlockOutcome RunAdRuntimeBlock(const char* systemFolder, int adRuntimeState, const PayloadArray& payload,
                                 WriteFailure* failure);
