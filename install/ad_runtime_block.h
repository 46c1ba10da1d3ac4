// The advertising runtime's part of an installation, run by the engine when
// the user chose the runtime.
#pragma once

#include "core/payload_segment.h"
#include "framework/cstring.h"

// Shows the runtime's licence, deploys its files into systemFolder (ending in
// a backslash) when adRuntimeState asks for it and starts its setup program.
// False only when the user declined the licence. Reads no element beyond
// the payload: when it lacks what the choice needs, the block does nothing.
bool RunAdRuntimeBlock(const CString& systemFolder, int adRuntimeState, const PayloadArray& payload);
