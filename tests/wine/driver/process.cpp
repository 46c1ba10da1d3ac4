#include "tests/wine/driver/process.h"

#include <vector>

namespace {
StartedProcess Start(const std::string& commandLine, const std::string& currentDirectory, BOOL inheritHandles,
                     DWORD flags) {
    std::vector<char> mutableLine(commandLine.begin(), commandLine.end());
    mutableLine.push_back(0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    StartedProcess started;
    if (!CreateProcessA(nullptr, mutableLine.data(), nullptr, nullptr, inheritHandles, flags, nullptr,
                        currentDirectory.empty() ? nullptr : currentDirectory.c_str(), &startup, &info))
        return started;
    CloseHandle(info.hThread);
    started.process = info.hProcess;
    started.id = info.dwProcessId;
    return started;
}
}  // namespace

StartedProcess StartProgram(const std::string& commandLine, const std::string& currentDirectory) {
    return Start(commandLine, currentDirectory, FALSE, 0);
}

HANDLE EndedProcessHandle() {
    // This very test program, never let run: started suspended and ended at once.
    char self[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(nullptr, self, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    StartedProcess started = Start("\"" + std::string(self) + "\" --gtest_list_tests", "", FALSE, CREATE_SUSPENDED);
    if (!started.process) return nullptr;
    TerminateProcess(started.process, 0);
    HANDLE ended = nullptr;
    if (WaitForSingleObject(started.process, 10000) == WAIT_OBJECT_0)
        DuplicateHandle(GetCurrentProcess(), started.process, GetCurrentProcess(), &ended,
                        SYNCHRONIZE | PROCESS_QUERY_INFORMATION, TRUE, 0);
    CloseHandle(started.process);
    return ended;
}

StartedProcess StartProgramInheriting(const std::string& commandLine, HANDLE handle,
                                      const std::string& currentDirectory) {
    if (!SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) return StartedProcess{};
    return Start(commandLine, currentDirectory, TRUE, 0);
}

bool WaitForProcessEnd(const StartedProcess& started, DWORD timeoutMs, DWORD* exitCode) {
    if (!started.process) return false;
    if (WaitForSingleObject(started.process, timeoutMs) != WAIT_OBJECT_0) return false;
    if (exitCode) GetExitCodeProcess(started.process, exitCode);
    return true;
}

void EndProcess(StartedProcess& started) {
    if (!started.process) return;
    if (WaitForSingleObject(started.process, 0) == WAIT_TIMEOUT) {
        TerminateProcess(started.process, 1);
        WaitForSingleObject(started.process, 5000);
    }
    CloseHandle(started.process);
    started = StartedProcess{};
}
