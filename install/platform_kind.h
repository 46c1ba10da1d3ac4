// Which family of Windows the installer runs on, as far as it matters: the
// Windows 95 and 98 registries count a string value's terminating NUL.
#pragma once

#include <stdint.h>

// 1 Windows 95, 2 Windows 98 and Me, 3 Windows 2000 and XP (major version 5),
// 4 other NT-family systems, 5 anything else (Win32s). Tested in that order
// of precedence: major version 5 wins whatever the platform.
int PlatformKindFromVersion(uint32_t majorVersion, uint32_t minorVersion, uint32_t platformId);

// What the string values "DisplayName" and "UninstallString" add to their
// text length in the byte count they are written with: 1 on kinds 1 and 2.
uint32_t ExtraStringByteCount(int platformKind);

// The kind of the running system (GetVersionExA); defined apart, in
// running_platform_kind.cpp, so that this header's logic builds natively.
int GetPlatformKind();
