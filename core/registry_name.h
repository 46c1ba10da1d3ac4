// How messages name a registry key or value: "HKEY_CURRENT_USER\Software\...".
#pragma once

#include <windows.h>

#include "framework/cstring.h"

// root (HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER) and keyPath, then
// \valueName when there is one.
CString RegistryName(HKEY root, const char* keyPath, const char* valueName = nullptr);
