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

bool FileVersionReader::Read(const char* path, uint64_t* version) const {
    *version = 0;
    if (!m_getSize || !m_getInfo || !m_queryValue) return false;
    DWORD unused = 0;
    DWORD size = m_getSize(path, &unused);
    if (size == 0) return false;
    void* block = malloc(size);
    if (!block) return false;

    bool read = false;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (m_getInfo(path, 0, size, block) && m_queryValue(block, "\\", reinterpret_cast<void**>(&fixed), &length) &&
        fixed && length >= sizeof(VS_FIXEDFILEINFO) && fixed->dwSignature == VS_FFI_SIGNATURE) {
        *version = FileVersionValue(fixed->dwFileVersionMS, fixed->dwFileVersionLS);
        read = true;
    }
    free(block);
    return read;
}
