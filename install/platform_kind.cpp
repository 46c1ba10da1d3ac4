#include "install/platform_kind.h"

namespace {
const uint32_t kPlatformWindows = 1;  // VER_PLATFORM_WIN32_WINDOWS
const uint32_t kPlatformNt = 2;       // VER_PLATFORM_WIN32_NT
}  // namespace

int PlatformKindFromVersion(uint32_t majorVersion, uint32_t minorVersion, uint32_t platformId) {
    if (majorVersion == 5) return 3;
    if (platformId == kPlatformWindows) return minorVersion == 0 ? 1 : 2;
    if (platformId == kPlatformNt) return 4;
    return 5;
}

uint32_t StringValueByteCount(uint32_t textLength, int platformKind) {
    return platformKind == 1 || platformKind == 2 ? textLength + 1 : textLength;
}
