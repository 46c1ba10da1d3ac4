#include "install/whole_file.h"

// Out of line: inlined into its caller it made the stub larger.
__attribute__((noinline)) DWORD WriteWholeFile(const char* path, const void* data, DWORD size) {
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    // A write the system cuts short (a full disk) is tried again for the
    // rest, so that the error comes from the system and says why.
    const BYTE* rest = static_cast<const BYTE*>(data);
    DWORD left = size, written = 0;
    bool whole = true;
    while (whole && left > 0) {
        whole = WriteFile(file, rest, left, &written, nullptr) && written > 0;
        rest += written;
        left -= written;
    }
    whole = whole && FlushFileBuffers(file) && GetFileSize(file, nullptr) == size;
    DWORD error = whole ? ERROR_SUCCESS : GetLastError();
    CloseHandle(file);
    return whole || error != ERROR_SUCCESS ? error : ERROR_WRITE_FAULT;
}
