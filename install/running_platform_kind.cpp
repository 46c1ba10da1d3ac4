#include <windows.h>

#include "install/platform_kind.h"

int GetPlatformKind() {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    GetVersionExA(&version);
    return PlatformKindFromVersion(version.dwMajorVersion, version.dwMinorVersion, version.dwPlatformId);
}
