// CFile: a thin owner of one Win32 file handle. Nothing here throws: every
// failure comes back as the result, so callers decide what a failure means.
#pragma once

#include <windows.h>

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,  // like shareExclusive: no other opener at all
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
    };

    CFile();
    ~CFile();  // closes the file if it is still open

    BOOL Open(const char* path, UINT openFlags);
    // Reads up to count bytes; returns how many arrived (0 at the end or on error).
    UINT Read(void* buffer, UINT count);
    // Writes all count bytes; FALSE when the system took fewer (for instance a
    // full disk). The class library this mirrors would throw here instead.
    BOOL Write(const void* buffer, UINT count);
    // The file's length, or (DWORD)-1 when it cannot be read or exceeds 4 GB.
    DWORD GetLength() const;
    void Close();

    HANDLE m_hFile;
};
