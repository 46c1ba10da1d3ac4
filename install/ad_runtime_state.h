// What the probe found out about an installed advertising runtime, and what
// each finding asks of the deployment. Platform-free.
#pragma once

#include <stdint.h>

// The probe's results, as the options page keeps them.
enum AdRuntimeState {
    kAdRuntimeAbsent = 0,          // none installed (or unusable): write the files
    kAdRuntimeOlderInstalled = 1,  // the payload's copy is newer: move aside, then write
    kAdRuntimeNewerInstalled = 2,  // the payload's copy is older: leave it
    kAdRuntimeSameInstalled = 3,   // equal versions: leave it
    kAdRuntimeNotCarried = 4,      // one is installed, the payload carries none: leave it
};

// A library's file version as one number: the fixed version information's
// dwFileVersionMS as the high half and dwFileVersionLS as the low half, so
// that numeric order is version order. 0 stands for "no readable version".
uint64_t FileVersionValue(uint32_t fileVersionMS, uint32_t fileVersionLS);

// The result for an installed runtime whose version could be read.
AdRuntimeState CompareAdRuntimeVersions(uint64_t payloadCopy, uint64_t installed);

// True when the deployment writes the runtime's files for this result.
bool AdRuntimeIsDeployed(int state);
// True when the installed files are moved aside before the new ones are written.
bool AdRuntimeIsReplaced(int state);
