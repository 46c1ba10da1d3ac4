#include "framework/file.h"

CFile::CFile() : m_hFile(INVALID_HANDLE_VALUE) {}

CFile::~CFile() { Close(); }

BOOL CFile::Open(const char* path, UINT openFlags) {
    Close();

    DWORD access = GENERIC_READ;
    if ((openFlags & 3) == modeWrite) access = GENERIC_WRITE;
    if ((openFlags & 3) == modeReadWrite) access = GENERIC_READ | GENERIC_WRITE;

    DWORD share = 0;
    switch (openFlags & 0x70) {
        case shareDenyWrite: share = FILE_SHARE_READ; break;
        case shareDenyRead: share = FILE_SHARE_WRITE; break;
        case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
        default: break;  // compatibility and exclusive modes share nothing
    }

    DWORD disposition = OPEN_EXISTING;
    if (openFlags & modeCreate) disposition = (openFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;

    // Not inheritable: a child process (the uninstaller's cleanup copy) must
    // never keep one of our files open.
    m_hFile = CreateFileA(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    return m_hFile != INVALID_HANDLE_VALUE;
}

UINT CFile::Read(void* buffer, UINT count) {
    UINT total = 0;
    while (total < count) {
        DWORD got = 0;
        if (!ReadFile(m_hFile, static_cast<BYTE*>(buffer) + total, count - total, &got, nullptr) || got == 0) break;
        total += got;
    }
    return total;
}

BOOL CFile::Write(const void* buffer, UINT count) {
    UINT total = 0;
    while (total < count) {
        DWORD put = 0;
        if (!WriteFile(m_hFile, static_cast<const BYTE*>(buffer) + total, count - total, &put, nullptr) || put == 0)
            return FALSE;
        total += put;
    }
    return TRUE;
}

DWORD CFile::GetLength() const {
    DWORD high = 0;
    // A failure answers INVALID_FILE_SIZE, the very (DWORD)-1 that stands
    // for a failure here, so the low part needs no error check.
    DWORD low = GetFileSize(m_hFile, &high);
    return high ? static_cast<DWORD>(-1) : low;
}

void CFile::Close() {
    if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}
