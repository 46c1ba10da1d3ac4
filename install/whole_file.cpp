#include "install/whole_file.h"

bool WriteWholeFile(const char* path, const void* data, DWORD size) {
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool whole = WriteFile(file, data, size, &written, nullptr) && written == size && FlushFileBuffers(file) &&
                 GetFileSize(file, nullptr) == size;
    DWORD error = GetLastError();
    CloseHandle(file);
    SetLastError(whole ? ERROR_SUCCESS : error);
    return whole;
}
