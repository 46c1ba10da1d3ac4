// The probe for an installed advertising runtime, run once when the options
// page opens.
#pragma once

#include "core/payload_segment.h"

// Whether a runtime is installed in the System folder and how its version
// compares with the payload's copy (element 6): one of AdRuntimeState.
// Leaves no file behind.
int ProbeAdRuntime(const PayloadArray& payload);
