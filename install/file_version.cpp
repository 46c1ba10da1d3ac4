#include "install/file_version.h"

#include <stdlib.h>

#include "framework/system_library.h"
#include "install/ad_runtime_state.h"

FileVersionReader::FileVersionReader()
    : m_library(AfxLoadSystemLibrary("version.dll")), m_getSize(nullptr), m_getInfo(nullptr), m_queryValue(nullptr) {
    if (!m_library) return;
    m_getSize = AfxGetProcAddress<GetSizeFunction>(m_library, "GetFileVersionInfoSizeA");
    m_getInfo = AfxGetProcAddress<GetInfoFunction>(m_library, "GetFileVersionInfoA");
    m_queryValue = AfxGetProcAddress<QueryValueFunction>(m_library, "VerQueryValueA");
}

FileVersionReader::~FileVersionReader() {
    if (m_library) FreeLibrary(m_library);
}

void* FileVersionReader::ReadBlock(const char* path) const {
    if (!m_getSize || !m_getInfo || !m_queryValue) return nullptr;
    DWORD unused = 0;
    DWORD size = m_getSize(path, &unused);
    if (size == 0) return nullptr;
    void* block = malloc(size);
    if (block && !m_getInfo(path, 0, size, block)) {
        free(block);
        block = nullptr;
    }
    return block;
}

bool FileVersionReader::Read(const char* path, uint64_t* version) const {
    *version = 0;
    void* block = ReadBlock(path);
    if (!block) return false;
    bool read = false;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (m_queryValue(block, "\\", reinterpret_cast<void**>(&fixed), &length) && fixed &&
        length >= sizeof(VS_FIXEDFILEINFO) && fixed->dwSignature == VS_FFI_SIGNATURE) {
        *version = FileVersionValue(fixed->dwFileVersionMS, fixed->dwFileVersionLS);
        read = true;
    }
    free(block);
    return read;
}

bool FileVersionReader::ReadProductName(const char* path, CString* productName) const {
    void* block = ReadBlock(path);
    if (!block) return false;
    char* text = nullptr;
    UINT length = 0;
    bool read = m_queryValue(block, "\\StringFileInfo\\040904b0\\ProductName", reinterpret_cast<void**>(&text),
                             &length) &&
                text && length > 0;
    // The length counts characters, on some systems with the NUL: the text
    // ends at the first NUL within it.
    UINT end = 0;
    while (read && end < length && text[end]) ++end;
    if (read) *productName = CString(text, static_cast<int>(end));
    free(block);
    return read;
}
