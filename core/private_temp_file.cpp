#include "core/private_temp_file.h"

#include <string.h>

#include "framework/system_library.h"

namespace {
// A function of advapi32 (loaded: the program imports it), looked up by
// name; null where the system lacks it. Not inlined: one call sequence for
// every look-up below.
__attribute__((noinline)) void* AdvapiAddress(const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("advapi32.dll"), name));
}

template <typename Function>
Function AdvapiFunction(const char* name) {
    return reinterpret_cast<Function>(AdvapiAddress(name));
}

// The system's random generator where it has one (RtlGenRandom, exported by
// advapi32 as SystemFunction036 since Windows XP), mixed with the clocks, the
// process identifier and a stack address. The thread identifier is left out:
// the process's first thread, which names the files, is usually numbered right after
// its process on NT and masked by the same value on Windows 95, 98 and Me,
// so it adds almost nothing the process identifier does not, at the cost of
// an import of its own.
void RandomBits(DWORD bits[2]) {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    bits[0] = counter.LowPart ^ (GetTickCount() << 16) ^ GetCurrentProcessId();
    bits[1] = counter.HighPart ^ static_cast<DWORD>(reinterpret_cast<UINT_PTR>(&counter));
    typedef BOOLEAN(WINAPI * GenerateFunction)(void*, ULONG);
    auto generate = AdvapiFunction<GenerateFunction>("SystemFunction036");
    DWORD random[2];  // read only when the generator filled it
    if (generate && generate(random, sizeof(random))) {
        bits[0] ^= random[0];
        bits[1] ^= random[1];
    }
}

const int kTokenElevation = 20;  // TokenElevation, Windows Vista and later

// Administrators and the system, full access; nothing inherited.
const char kAdministratorsOnly[] = "D:P(A;;GA;;;BA)(A;;GA;;;SY)";
const DWORD kSecurityDescriptorLanguage = 1;  // SDDL_REVISION_1
}  // namespace

bool UnpredictableTempPath(const char* prefix, const char* extension, char (&path)[MAX_PATH]) {
    DWORD length = GetTempPathA(MAX_PATH, path);
    if (length == 0 || length + strlen(prefix) + 16 + strlen(extension) >= MAX_PATH) return false;
    DWORD bits[2];
    RandomBits(bits);
    wsprintfA(path + length, "%s%08lX%08lX%s", prefix, bits[0], bits[1], extension);
    return true;
}

namespace {
// Made once and kept while the program runs: the few files it guards are
// all made by this one process, and freeing it after each file would mean
// saving and restoring the file's error around the free. Null where the
// process is not elevated or the system cannot make it.
PSECURITY_DESCRIPTOR AdministratorsOnly() {
    static PSECURITY_DESCRIPTOR made;
    typedef BOOL(WINAPI * ConvertFunction)(const char*, DWORD, PSECURITY_DESCRIPTOR*, ULONG*);
    auto convert = AdvapiFunction<ConvertFunction>("ConvertStringSecurityDescriptorToSecurityDescriptorA");
    if (!made && ProcessIsElevated() && convert) convert(kAdministratorsOnly, kSecurityDescriptorLanguage, &made, nullptr);
    return made;
}
}  // namespace

HANDLE CreatePrivateFile(const char* path) {
    SECURITY_ATTRIBUTES security = {sizeof(security), AdministratorsOnly(), FALSE};
    return CreateFileA(path, GENERIC_WRITE, 0, &security, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Looked up at run time: Windows 95, 98 and Me have no tokens, and systems
// before Vista no elevation.
bool ProcessIsElevated() {
    typedef BOOL(WINAPI * OpenTokenFunction)(HANDLE, DWORD, HANDLE*);
    typedef BOOL(WINAPI * TokenInformationFunction)(HANDLE, int, void*, DWORD, DWORD*);
    auto openToken = AdvapiFunction<OpenTokenFunction>("OpenProcessToken");
    auto information = AdvapiFunction<TokenInformationFunction>("GetTokenInformation");
    HANDLE token;
    if (!openToken || !information || !openToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    DWORD elevated, size;  // read only when the system gave them
    BOOL known = information(token, kTokenElevation, &elevated, sizeof(elevated), &size);
    CloseHandle(token);
    return known && elevated != 0;
}
