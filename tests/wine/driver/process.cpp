#include "tests/wine/driver/process.h"

#include <vector>

StartedProcess StartProgram(const std::string& commandLine, const std::string& currentDirectory) {
    std::vector<char> mutableLine(commandLine.begin(), commandLine.end());
    mutableLine.push_back(0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    StartedProcess started;
    if (!CreateProcessA(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        currentDirectory.empty() ? nullptr : currentDirectory.c_str(), &startup, &info))
        return started;
    CloseHandle(info.hThread);
    started.process = info.hProcess;
    started.id = info.dwProcessId;
    return started;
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
