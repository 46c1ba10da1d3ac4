#include "uninstall/self_removal.h"

#include <string.h>

#include "core/private_temp_file.h"
#include "framework/system_library.h"
#include "uninstall/removal_plan.h"

namespace {
const DWORD kHandOverMilliseconds = 3000;

// "Del" and 16 hexadecimal digits, in the temporary folder: the copy is
// written as ".new" and started as ".tmp".
bool UnpredictableNames(char (&written)[MAX_PATH], char (&started)[MAX_PATH]) {
    if (!UnpredictableTempPath("Del", ".new", written)) return false;
    strcpy(started, written);
    memcpy(started + strlen(started) - 4, ".tmp", 4);  // one store: the terminator stays
    return true;
}

// SetFileInformationByHandle, Windows Vista and later.
typedef BOOL(WINAPI* SetInformationFunction)(HANDLE, int, void*, DWORD);
SetInformationFunction FileInformationSetter() {
    return AfxGetProcAddress<SetInformationFunction>(GetModuleHandleA("kernel32.dll"), "SetFileInformationByHandle");
}

// Renames the file behind held (which has delete access) to path, through
// the handle itself: no other program can step in between, since nobody
// else may open, write or rename it meanwhile. setInformation is
// FileInformationSetter's answer, looked up once by the caller. ERROR_SUCCESS
// or the system's error; Windows Vista and later: ERROR_CALL_NOT_IMPLEMENTED
// on older systems, which have no elevated processes to protect. Not
// inlined: its name buffer would move everything else in the uninstall
// run's frame to longer offsets.
__attribute__((noinline)) DWORD RenameHeldFile(HANDLE held, const char* path, SetInformationFunction setInformation) {
    const int kFileRenameInfo = 3;
    if (!setInformation) return ERROR_CALL_NOT_IMPLEMENTED;
    // FILE_RENAME_INFO: replace flag, root directory, the name's byte count, the name.
    struct {
        BOOLEAN replaceIfExists;
        HANDLE rootDirectory;
        DWORD nameBytes;
        WCHAR name[MAX_PATH];
    } rename = {};
    int characters = MultiByteToWideChar(CP_ACP, 0, path, -1, rename.name, MAX_PATH);
    if (characters != 0) {
        rename.nameBytes = (characters - 1) * sizeof(WCHAR);
        if (setInformation(held, kFileRenameInfo, &rename, sizeof(rename))) return ERROR_SUCCESS;
    }
    return GetLastError();
}

bool WriteAll(HANDLE file, const PayloadSegment& image) {
    DWORD written;  // read only after a write
    return WriteFile(file, image.data, image.size, &written, nullptr) && written == image.size &&
           FlushFileBuffers(file);
}

// Every byte through the held handle, against the image.
bool HoldsExactly(HANDLE file, const PayloadSegment& image) {
    BYTE chunk[2048];
    uint32_t at = 0;
    for (;;) {
        DWORD got;  // read only after a read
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
    // The name started under is set with the name written; it is read only
    // after a name was found. The name written is reported even when none
    // was found: empty, or the temporary folder that was too long.
    char written[MAX_PATH], started[MAX_PATH];
    written[0] = 0;
    HANDLE writing = INVALID_HANDLE_VALUE;
    // A name someone else took first is never used: CREATE_NEW.
    for (int attempt = 0; attempt < 8 && writing == INVALID_HANDLE_VALUE; ++attempt) {
        if (!UnpredictableNames(written, started)) break;
        writing = CreatePrivateFile(written);
    }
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
    // Deleting access only where the copy is renamed through the handle:
    // older systems do not take it.
    SetInformationFunction setInformation = FileInformationSetter();
    if (whole)
        m_held = CreateFileA(written, GENERIC_READ | (setInformation ? DELETE : 0), FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (m_held == INVALID_HANDLE_VALUE) {
        if (whole) *error = GetLastError();
        DeleteFileA(written);
        return false;
    }
    // Whatever another program did between the write and the open shows
    // here; the name the copy starts under exists only while it is held.
    // A system without the rename starts the copy under its written name.
    DWORD renameError = RenameHeldFile(m_held, started, setInformation);
    const char* startedName = started;
    if (renameError == ERROR_CALL_NOT_IMPLEMENTED) {
        renameError = ERROR_SUCCESS;
        startedName = written;
    }
    if (renameError != ERROR_SUCCESS || !HoldsExactly(m_held, image)) {
        *error = renameError != ERROR_SUCCESS ? renameError : ERROR_FILE_INVALID;
        CloseHandle(m_held);
        m_held = INVALID_HANDLE_VALUE;
        return false;
    }
    m_path = startedName;
    return true;
}

bool SelfRemovalCopy::Start(const char* uninstallerPath, const char* extraArguments, DWORD* error) {
    // Waiting and the exit code: the copy accepts nothing but an ended process.
    HANDLE self = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, TRUE, GetCurrentProcessId());
    if (!self) {
        *error = GetLastError();
        return false;
    }
    CString commandLine =
        CleanupCommandLine(m_path, static_cast<long>(reinterpret_cast<LONG_PTR>(self)), uninstallerPath, extraArguments);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started;  // read only after a start
    // CreateProcessA may write into the line: a string that is not empty
    // holds a block of its own (an empty one, left by a failed allocation,
    // names no program and starts nothing).
    char* mutableLine = const_cast<char*>(static_cast<const char*>(commandLine));
    BOOL ok = CreateProcessA(nullptr, mutableLine, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started);
    *error = ok ? ERROR_SUCCESS : GetLastError();
    if (ok) {
        CloseHandle(started.hThread);
        // The copy waits on our handle; the pause gives it time to start
        // before the handle that keeps its file is let go. A copy that ends
        // first (it could not run) needs its file kept no longer.
        WaitForSingleObject(started.hProcess, kHandOverMilliseconds);
        CloseHandle(started.hProcess);
    }
    CloseHandle(self);
    return ok != FALSE;
}
