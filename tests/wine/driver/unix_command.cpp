#include "tests/wine/driver/unix_command.h"

#include <cstdlib>

#include "tests/wine/driver/files.h"
#include "tests/wine/driver/process.h"

namespace {
// Wine's own exports for translating paths; absent on Windows itself.
using UnixNameFunction = char*(CDECL*)(const WCHAR*);
using DosNameFunction = WCHAR*(CDECL*)(const char*);

FARPROC WineExport(const char* name) { return GetProcAddress(GetModuleHandleA("kernel32.dll"), name); }

std::wstring Widen(const std::string& text) {
    std::wstring wide(text.size() + 1, L'\0');
    int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
    wide.resize(length > 0 ? length - 1 : 0);
    return wide;
}

std::string Narrow(const WCHAR* wide) {
    int size = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string text(size > 0 ? size : 1, '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, -1, &text[0], size, nullptr, nullptr);
    text.resize(lstrlenA(text.c_str()));
    return text;
}

// One argument as the Windows command-line rules read it back: quoted, with
// backslashes doubled only where they precede a quote.
std::string QuoteArgument(const std::string& argument) {
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

// $0 is the status file. The status goes to a side name first and is
// renamed, so the poller never reads a half-written number.
const char kStatusScript[] = "\"$@\" > \"$0.log\" 2>&1; echo $? > \"$0.part\"; mv \"$0.part\" \"$0\"";
}  // namespace

std::string UnixPathOf(const std::string& windowsPath) {
    auto toUnix = reinterpret_cast<UnixNameFunction>(WineExport("wine_get_unix_file_name"));
    if (!toUnix) return std::string();
    char* unixName = toUnix(Widen(windowsPath).c_str());
    if (!unixName) return std::string();
    std::string path = unixName;
    HeapFree(GetProcessHeap(), 0, unixName);
    return path;
}

std::string WindowsPathOf(const std::string& unixPath) {
    auto toDos = reinterpret_cast<DosNameFunction>(WineExport("wine_get_dos_file_name"));
    if (!toDos) return std::string();
    WCHAR* dosName = toDos(unixPath.c_str());
    if (!dosName) return std::string();
    std::string path = Narrow(dosName);
    HeapFree(GetProcessHeap(), 0, dosName);
    return path;
}

std::string UniqueTemporaryPath(const std::string& stem, const std::string& extension) {
    static LONG counter = 0;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    return std::string(temp) + stem + "-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(InterlockedIncrement(&counter)) + extension;
}

UnixCommandResult RunUnixCommand(const std::vector<std::string>& argv, DWORD timeoutMs) {
    UnixCommandResult result;
    std::string shell = WindowsPathOf("/bin/sh");
    std::string status = UniqueTemporaryPath("unix-command", ".status");
    std::string unixStatus = UnixPathOf(status);
    if (shell.empty() || unixStatus.empty() || argv.empty()) return result;

    std::string commandLine = QuoteArgument(shell) + " -c " + QuoteArgument(kStatusScript) + " " +
                              QuoteArgument(unixStatus);
    for (const std::string& argument : argv) commandLine += " " + QuoteArgument(argument);
    std::vector<char> mutableLine(commandLine.begin(), commandLine.end());
    mutableLine.push_back(0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &info))
        return result;
    // Wine hands back no handles for a Unix process; the status file tells its end.
    if (info.hThread) CloseHandle(info.hThread);
    if (info.hProcess) CloseHandle(info.hProcess);

    result.finished = WaitUntil([&] { return FileExists(status); }, timeoutMs);
    if (result.finished) {
        std::vector<unsigned char> text = ReadFileBytes(status);
        result.exitStatus = atoi(std::string(text.begin(), text.end()).c_str());
    }
    std::vector<unsigned char> output = ReadFileBytes(status + ".log");
    result.output.assign(output.begin(), output.end());
    DeleteFileA(status.c_str());
    DeleteFileA((status + ".log").c_str());
    return result;
}
