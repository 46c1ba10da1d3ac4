// Which family of Windows the installer runs on, as far as it matters: the
// Windows 95 and 98 registries count a string value's terminating NUL.
#pragma once

#include <stdint.h>

// 1 Windows 95, 2 Windows 98 and Me, 3 Windows 2000 and XP (major version 5),
// 4 other NT-family systems, 5 anything else (Win32s). Tested in that order
// of precedence: major version 5 wins whatever the platform.
int PlatformKindFromVersion(uint32_t majorVersion, uint32_t minorVersion, uint32_t platformId);

// The byte count that the string values "DisplayName" and "UninstallString"
// are written with: the text's length, plus its terminating NUL on kinds 1
// and 2 (the Windows 95 and 98 registries count it).
uint32_t StringValueByteCount(uint32_t textLength, int platformKind);

// The kind of the running system (GetVersionExA); defined apart, in
// running_platform_kind.cpp, so that this header's logic builds natively.
int GetPlatformKind();
