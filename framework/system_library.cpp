#include "framework/system_library.h"

#include <string.h>

namespace {
// Values of the newer library-search API, spelled out for older headers.
const DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32

bool g_searchRestricted = false;

typedef BOOL(WINAPI* SetDefaultDllDirectoriesFunction)(DWORD);
typedef BOOL(WINAPI* SetDllDirectoryFunction)(const char*);
}  // namespace

void AfxRestrictDllSearch() {
    // Every process has kernel32 loaded.
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    // An empty string removes the current directory from the search order.
    if (auto setDllDirectory = AfxGetProcAddress<SetDllDirectoryFunction>(kernel, "SetDllDirectoryA"))
        setDllDirectory("");
    if (auto setDefault = AfxGetProcAddress<SetDefaultDllDirectoriesFunction>(kernel, "SetDefaultDllDirectories"))
        g_searchRestricted = setDefault(kSearchSystem32) != FALSE;
}

BOOL AfxGetSystemFolder(char* buffer) {
    UINT length = GetSystemDirectoryA(buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH - 2) {
        buffer[0] = 0;
        return FALSE;
    }
    if (buffer[length - 1] != '\\') {
        buffer[length] = '\\';
        buffer[length + 1] = 0;
    }
    return TRUE;
}

HMODULE AfxLoadSystemLibrary(const char* fileName) {
    // With the search restricted, the bare name still finds a version that
    // the manifest asks for (side-by-side) and otherwise only the System
    // folder. Without the restriction, the full path is the only safe form.
    // LoadLibraryExA with no flags is LoadLibraryA.
    char path[MAX_PATH];
    const char* name = fileName;
    if (!g_searchRestricted) {
        if (!AfxGetSystemFolder(path) || strlen(path) + strlen(fileName) >= MAX_PATH) return nullptr;
        name = strcat(path, fileName);
    }
    return LoadLibraryExA(name, nullptr, 0);
}
