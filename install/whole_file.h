// Writing a file whole: created or truncated, opened by nobody else
// meanwhile, written, flushed and its size read back, so that a short write
// (a full disk) is never taken for a file.
#pragma once

#include <windows.h>

// ERROR_SUCCESS, or the system's error for what failed (ERROR_WRITE_FAULT
// when it gave none).
DWORD WriteWholeFile(const char* path, const void* data, DWORD size);
