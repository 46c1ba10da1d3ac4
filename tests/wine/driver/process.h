// Starting programs under test and waiting for them, always with a deadline.
#pragma once

#include <windows.h>

#include <string>

struct StartedProcess {
    HANDLE process = nullptr;
    DWORD id = 0;
};

// Starts commandLine with the given current folder (empty: inherit ours).
// process is null when the start failed.
StartedProcess StartProgram(const std::string& commandLine, const std::string& currentDirectory = "");

// Waits until the process ends or the deadline passes; true when it ended,
// with its exit code in *exitCode when given.
bool WaitForProcessEnd(const StartedProcess& started, DWORD timeoutMs, DWORD* exitCode = nullptr);

// Ends a process the test started and closes its handle.
void EndProcess(StartedProcess& started);

// Polls condition() every few milliseconds until it holds or timeoutMs pass.
template <typename Condition>
bool WaitUntil(Condition condition, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        if (condition()) return true;
        if (GetTickCount() - start >= timeoutMs) return false;
        Sleep(20);
    }
}

// A handle on a process that has already ended, inheritable and good for
// waiting on and asking for its exit code (SYNCHRONIZE and
// PROCESS_QUERY_INFORMATION): what the uninstaller hands its cleanup copy, for
// tests that start the cleanup run themselves. Null when no process could
// be started. The caller closes it.
HANDLE EndedProcessHandle();

// Starts commandLine as StartProgram does, letting it inherit handle (made
// inheritable here) under the same value, so that the value can be written
// on the command line.
StartedProcess StartProgramInheriting(const std::string& commandLine, HANDLE handle,
                                      const std::string& currentDirectory = "");
