// A stand-in for the advertising runtime's setup program "msipcsv.exe": it
// does nothing but note how it was started, one line per start, in
// "msipcsv-calls.txt" beside itself, so that tests can check the
// installer's and the uninstaller's calls.
#include <windows.h>

namespace {
int RecordCall() {
    char log[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, log, MAX_PATH);
    while (length > 0 && log[length - 1] != '\\') --length;
    log[length] = 0;
    lstrcatA(log, "msipcsv-calls.txt");

    HANDLE file = CreateFileA(log, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    const char* commandLine = GetCommandLineA();
    DWORD written;
    WriteFile(file, commandLine, lstrlenA(commandLine), &written, nullptr);
    WriteFile(file, "\r\n", 2, &written, nullptr);
    CloseHandle(file);
    return 0;
}
}  // namespace

// Built without the C run-time (see CMakeLists.txt), so this is the entry.
extern "C" void WINAPI AdRuntimeSetupEntry() { ExitProcess(RecordCall()); }
