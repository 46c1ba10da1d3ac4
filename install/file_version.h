// A file's version as one comparable number, read through the system's
// version library.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "framework/cstring.h"

// The version library (version.dll) is loaded from the System folder for as
// long as the reader lives, never imported: an imported version.dll is
// looked for beside the program first, where anyone who can write to a
// download folder could plant one.
class FileVersionReader {
public:
    FileVersionReader();
    ~FileVersionReader();

    // The 64-bit file version of path's fixed version information
    // (FileVersionValue); false when the file has none or it cannot be read.
    bool Read(const char* path, uint64_t* version) const;
    // The "ProductName" of path's version information (US English, Unicode
    // code page, as our own resource has it); false when it has none.
    bool ReadProductName(const char* path, CString* productName) const;

private:
    // path's version information in a block of its own (free it), or null.
    void* ReadBlock(const char* path) const;

    FileVersionReader(const FileVersionReader&) = delete;
    FileVersionReader& operator=(const FileVersionReader&) = delete;

    typedef DWORD(WINAPI* GetSizeFunction)(const char*, DWORD*);
    typedef BOOL(WINAPI* GetInfoFunction)(const char*, DWORD, DWORD, void*);
    typedef BOOL(WINAPI* QueryValueFunction)(const void*, const char*, void**, UINT*);

    HMODULE m_library;
    GetSizeFunction m_getSize;
    GetInfoFunction m_getInfo;
    QueryValueFunction m_queryValue;
};
