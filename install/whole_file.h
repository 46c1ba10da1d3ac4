// Writing a file whole: created or truncated, opened by nobody else
// meanwhile, written, flushed and its size read back, so that a short write
// (a full disk) is never taken for a file.
#pragma once

#include <windows.h>

// False when any of that fails, with the system's error (ERROR_SUCCESS when
// it gave none) as the last error.
bool WriteWholeFile(const char* path, const void* data, DWORD size);
