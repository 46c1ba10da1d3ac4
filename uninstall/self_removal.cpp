#include "uninstall/self_removal.h"

#include <string.h>

#include "framework/system_library.h"
#include "uninstall/removal_plan.h"

namespace {
const DWORD kHandOverMilliseconds = 3000;

// 64 bits the next program cannot guess: the system's random generator
// where it has one (RtlGenRandom, exported by advapi32 as SystemFunction036
// since Windows XP), mixed with the clocks, the process's identifier and a
// stack address (which address-space randomisation moves).
void RandomBits(DWORD bits[2]) {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    bits[0] = counter.LowPart ^ (GetTickCount() << 16) ^ GetCurrentProcessId();
    bits[1] = counter.HighPart ^ static_cast<DWORD>(reinterpret_cast<UINT_PTR>(&counter));
    typedef BOOLEAN(WINAPI * GenerateFunction)(void*, ULONG);
    auto generate = AfxGetProcAddress<GenerateFunction>(GetModuleHandleA("advapi32.dll"), "SystemFunction036");
    DWORD random[2] = {0, 0};
    if (generate && generate(random, sizeof(random))) {
        bits[0] ^= random[0];
        bits[1] ^= random[1];
    }
}

// A new file "Del" and 16 hexadecimal digits ".new" in the temporary
// folder, open for writing; a name someone else took first is never used
// (CREATE_NEW). INVALID_HANDLE_VALUE when none could be made.
HANDLE CreateUnpredictableFile(char (&written)[MAX_PATH]) {
    DWORD length = GetTempPathA(MAX_PATH, written);
    if (length == 0 || length + 24 >= MAX_PATH) {
        written[0] = 0;
        return INVALID_HANDLE_VALUE;
    }
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 8 && file == INVALID_HANDLE_VALUE; ++attempt) {
        DWORD bits[2];
        RandomBits(bits);
        wsprintfA(written + length, "Del%08lX%08lX.new", bits[0], bits[1]);
        file = CreateFileA(written, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    return file;
}

// Renames the file behind held (which has delete access) to path, through
// the handle itself: no other program can step in between, since nobody
// else may open, write or rename it meanwhile. Windows Vista and later;
// ERROR_CALL_NOT_IMPLEMENTED on older systems, which have no elevated
// processes to protect. ERROR_SUCCESS or the system's error.
DWORD RenameHeldFile(HANDLE held, const char* path) {
    typedef BOOL(WINAPI * SetInformationFunction)(HANDLE, int, void*, DWORD);
    const int kFileRenameInfo = 3;
    auto setInformation =
        AfxGetProcAddress<SetInformationFunction>(GetModuleHandleA("kernel32.dll"), "SetFileInformationByHandle");
    if (!setInformation) return ERROR_CALL_NOT_IMPLEMENTED;
    // FILE_RENAME_INFO: replace flag, root directory, the name's byte count, the name.
    struct {
        BOOLEAN replaceIfExists;
        HANDLE rootDirectory;
        DWORD nameBytes;
        WCHAR name[MAX_PATH];
    } rename = {};
    int characters = MultiByteToWideChar(CP_ACP, 0, path, -1, rename.name, MAX_PATH);
    rename.nameBytes = (characters - 1) * sizeof(WCHAR);
    return characters && setInformation(held, kFileRenameInfo, &rename, sizeof(rename)) ? ERROR_SUCCESS
                                                                                         : GetLastError();
}

bool WriteAll(HANDLE file, const PayloadSegment& image) {
    DWORD written = 0;
    return WriteFile(file, image.data, image.size, &written, nullptr) && written == image.size &&
           FlushFileBuffers(file);
}

// Every byte through the held handle, against the image.
bool HoldsExactly(HANDLE file, const PayloadSegment& image) {
    BYTE chunk[2048];
    uint32_t at = 0;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, chunk, sizeof(chunk), &got, nullptr)) return false;
        if (got == 0) return at == image.size;
        if (got > image.size - at) return false;
        for (DWORD i = 0; i < got; ++i)
            if (chunk[i] != image.data[at + i]) return false;
        at += got;
    }
}
}  // namespace

SelfRemovalCopy::SelfRemovalCopy() : m_held(INVALID_HANDLE_VALUE) {}

SelfRemovalCopy::~SelfRemovalCopy() {
    if (m_held != INVALID_HANDLE_VALUE) CloseHandle(m_held);
}

bool SelfRemovalCopy::Prepare(const PayloadSegment& image, CString* failedPath, DWORD* error) {
    char written[MAX_PATH];
    HANDLE writing = CreateUnpredictableFile(written);
    *failedPath = written;
    if (writing == INVALID_HANDLE_VALUE) {
        *error = GetLastError();
        return false;
    }
    bool whole = WriteAll(writing, image);
    *error = GetLastError();
    CloseHandle(writing);

    // Reading only, sharing only reading: from here on nobody can write,
    // rename or delete the copy; the system deletes it when the last
    // handle is closed and the copy's process has ended.
    if (whole)
        m_held = CreateFileA(written, GENERIC_READ | DELETE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (m_held == INVALID_HANDLE_VALUE) {
        if (whole) *error = GetLastError();
        DeleteFileA(written);
        return false;
    }
    // Whatever another program did between the write and the open shows
    // here; the name the copy starts under (".tmp") exists only while it
    // is held.
    char started[MAX_PATH];
    strcpy(started, written);
    strcpy(started + strlen(started) - 3, "tmp");
    DWORD renameError = RenameHeldFile(m_held, started);
    bool renamed = renameError == ERROR_SUCCESS;
    if (!renamed) *error = renameError;
    if (renameError == ERROR_CALL_NOT_IMPLEMENTED) {
        renamed = true;
        strcpy(started, written);
    }
    if (!renamed || !HoldsExactly(m_held, image)) {
        if (renamed) *error = ERROR_FILE_INVALID;
        CloseHandle(m_held);
        m_held = INVALID_HANDLE_VALUE;
        return false;
    }
    m_path = started;
    return true;
}

bool SelfRemovalCopy::Start(const char* uninstallerPath, const char* extraArguments, DWORD* error) {
    HANDLE self = OpenProcess(SYNCHRONIZE, TRUE, GetCurrentProcessId());
    if (!self) {
        *error = GetLastError();
        return false;
    }
    CString commandLine =
        CleanupCommandLine(m_path, static_cast<long>(reinterpret_cast<LONG_PTR>(self)), uninstallerPath);
    if (*extraArguments) {
        commandLine += ' ';
        commandLine += extraArguments;
    }
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started = {};
    char* mutableLine = commandLine.GetBuffer(commandLine.GetLength());
    BOOL ok = mutableLine && CreateProcessA(nullptr, mutableLine, nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                            &startup, &started);
    *error = ok ? ERROR_SUCCESS : GetLastError();
    if (ok) {
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
        // The copy waits on our handle; the pause gives it time to start
        // before the handle that keeps its file is let go.
        Sleep(kHandOverMilliseconds);
    }
    CloseHandle(self);
    return ok != FALSE;
}
