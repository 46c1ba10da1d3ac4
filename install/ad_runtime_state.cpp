#include "install/ad_runtime_state.h"

// Out of line: inlined into its caller it made the stub larger.
__attribute__((noinline)) uint64_t FileVersionValue(uint32_t fileVersionMS, uint32_t fileVersionLS) {
    return (static_cast<uint64_t>(fileVersionMS) << 32) | fileVersionLS;
}

// Unsigned on purpose: a major version of 32768 or more is still newer than
// a smaller one, not older than everything.
AdRuntimeState CompareAdRuntimeVersions(uint64_t payloadCopy, uint64_t installed) {
    if (payloadCopy == installed) return kAdRuntimeSameInstalled;
    return payloadCopy > installed ? kAdRuntimeOlderInstalled : kAdRuntimeNewerInstalled;
}

bool AdRuntimeIsDeployed(int state) { return state == kAdRuntimeAbsent || state == kAdRuntimeOlderInstalled; }

bool AdRuntimeIsReplaced(int state) { return state == kAdRuntimeOlderInstalled; }
