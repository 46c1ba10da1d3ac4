// Times a program from its start, inside Wine (or Windows), and prints the
// figures; it never judges them.
//
//   startup_timer page RUNS PROGRAM
//       start to the first window, to the frame ("TarnixFTP Setup") and to the
//       wizard's welcome page; the peak memory read just before the installer
//       is closed (Cancel on the wizard, else WM_CLOSE to the frame)
//   startup_timer window RUNS PROGRAM
//       start to the first window of any caption, and the peak memory then;
//       the program is ended at once (a baseline, such as a message box)
//   startup_timer exit RUNS PROGRAM [ARGUMENT]
//       start to the end of the process (a program that runs and exits)
//
// One untimed warm-up run comes first, so every timed run finds the system's
// DLLs in the file cache. Each run prints one line; the last lines are medians.
#include <windows.h>
#include <psapi.h>
#include <prsht.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
const char kFrameCaption[] = "TarnixFTP Setup";
const char kSheetCaption[] = "TarnixFTP Installation";
const char kWelcomePageCaption[] = "Installation startup";
const DWORD kDeadlineMilliseconds = 30000;
const DWORD kPollMilliseconds = 2;

double g_ticksPerMillisecond;

double NowMilliseconds() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / g_ticksPerMillisecond;
}

// Text of a window in another process: WM_GETTEXT crosses the process
// boundary, GetWindowText would only see the caption Windows keeps.
std::string WindowText(HWND window) {
    char text[256] = "";
    DWORD_PTR ignored;
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        1000, &ignored);
    text[sizeof(text) - 1] = '\0';
    return text;
}

struct VisibleWindows {
    DWORD processId;
    std::vector<HWND> windows;
};

BOOL CALLBACK CollectVisible(HWND window, LPARAM context) {
    VisibleWindows* found = reinterpret_cast<VisibleWindows*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == found->processId && IsWindowVisible(window)) found->windows.push_back(window);
    return TRUE;
}

// A wizard's title bar shows its current page's caption, so the sheet is
// recognised by its own caption or by asking it for its current page.
bool IsWelcomePage(HWND window) {
    char className[32] = "";
    GetClassNameA(window, className, sizeof(className));
    if (strcmp(className, "#32770") != 0) return false;
    if (WindowText(window) == kSheetCaption) return true;
    DWORD_PTR page = 0;
    if (!SendMessageTimeoutA(window, PSM_GETCURRENTPAGEHWND, 0, 0, SMTO_ABORTIFHUNG, 1000, &page) || !page)
        return false;
    return WindowText(reinterpret_cast<HWND>(page)) == kWelcomePageCaption;
}

struct PageRun {
    double firstWindow = -1, frame = -1, page = -1, end = -1;  // milliseconds from the start; -1 never
    std::string firstCaption;
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    bool memoryRead = false;
    bool endedEarly = false;
    DWORD exitCode = 0;
    const char* closedBy = "";
};

bool Start(const std::string& commandLine, PROCESS_INFORMATION* process) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    return CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, process) != 0;
}

void Close(const PROCESS_INFORMATION& process, HWND sheet, HWND frame, PageRun* run) {
    if (sheet) {
        PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        run->closedBy = "Cancel";
    } else if (frame) {
        PostMessageA(frame, WM_CLOSE, 0, 0);
        run->closedBy = "WM_CLOSE";
    }
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 10000);
        run->closedBy = "terminated";
    }
}

bool TimeWindows(const std::string& program, bool untilFirstWindow, PageRun* run) {
    PROCESS_INFORMATION process;
    double start = NowMilliseconds();
    if (!Start("\"" + program + "\"", &process)) return false;
    HWND sheet = nullptr, frame = nullptr;
    while (NowMilliseconds() - start < kDeadlineMilliseconds) {
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
            run->endedEarly = true;
            run->end = NowMilliseconds() - start;
            GetExitCodeProcess(process.hProcess, &run->exitCode);
            break;
        }
        VisibleWindows found = {process.dwProcessId, {}};
        EnumWindows(CollectVisible, reinterpret_cast<LPARAM>(&found));
        double now = NowMilliseconds() - start;
        for (HWND window : found.windows) {
            if (run->firstWindow < 0) {
                run->firstWindow = now;
                run->firstCaption = WindowText(window);
            }
            if (!frame && WindowText(window) == kFrameCaption) {
                frame = window;
                run->frame = now;
            }
            if (!sheet && IsWelcomePage(window)) {
                sheet = window;
                run->page = now;
            }
        }
        if (sheet || (untilFirstWindow && run->firstWindow >= 0)) break;
        Sleep(kPollMilliseconds);
    }
    if (!run->endedEarly) {
        // The wizard answers once its page is up and its message loop runs.
        DWORD_PTR ignored;
        if (sheet) SendMessageTimeoutA(sheet, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
        // Under Wine, PeakWorkingSetSize is Linux's peak resident set of the
        // process (the mapped system DLLs included) and PagefileUsage its
        // anonymous resident memory now; Wine keeps no peak of the latter.
        run->memory.cb = sizeof(run->memory);
        run->memoryRead = GetProcessMemoryInfo(process.hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&run->memory),
                                               sizeof(run->memory)) != 0;
        if (untilFirstWindow) {
            TerminateProcess(process.hProcess, 1);
            WaitForSingleObject(process.hProcess, 10000);
            run->closedBy = "terminated";
        } else {
            Close(process, sheet, frame, run);
        }
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

double Median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Fastest(const std::vector<double>& values) {
    return values.empty() ? -1 : *std::min_element(values.begin(), values.end());
}

std::string Milliseconds(double value) {
    if (value < 0) return "never";
    char text[32];
    snprintf(text, sizeof(text), "%.0f ms", value);
    return text;
}

double Megabytes(SIZE_T bytes) { return bytes / (1024.0 * 1024.0); }

int WindowMode(int runs, const std::string& program, bool untilFirstWindow) {
    std::vector<double> firstWindows, frames, pages, peakWorkingSets, privates;
    for (int i = 0; i <= runs; ++i) {
        PageRun run;
        if (!TimeWindows(program, untilFirstWindow, &run)) {
            printf("cannot start %s (error %lu)\n", program.c_str(), GetLastError());
            return 1;
        }
        if (i == 0) continue;  // warm-up
        printf("run %d: first window %s (\"%s\"), frame %s, welcome page %s", i,
               Milliseconds(run.firstWindow).c_str(), run.firstCaption.c_str(), Milliseconds(run.frame).c_str(),
               Milliseconds(run.page).c_str());
        if (run.endedEarly) printf("; ended by itself after %.0f ms, exit code %lu", run.end, run.exitCode);
        if (run.memoryRead)
            printf("; peak working set %.1f MB, private %.1f MB; closed by %s",
                   Megabytes(run.memory.PeakWorkingSetSize), Megabytes(run.memory.PagefileUsage), run.closedBy);
        printf("\n");
        if (run.firstWindow >= 0) firstWindows.push_back(run.firstWindow);
        if (run.frame >= 0) frames.push_back(run.frame);
        if (run.page >= 0) pages.push_back(run.page);
        if (run.memoryRead) {
            peakWorkingSets.push_back(Megabytes(run.memory.PeakWorkingSetSize));
            privates.push_back(Megabytes(run.memory.PagefileUsage));
        }
    }
    // Machine-readable medians for the calling script; -1 means never.
    printf("median_first_window_ms %.1f\n", Median(firstWindows));
    printf("median_frame_ms %.1f\n", Median(frames));
    printf("median_page_ms %.1f\n", Median(pages));
    printf("fastest_page_ms %.1f\n", Fastest(pages));
    printf("fastest_frame_ms %.1f\n", Fastest(frames));
    printf("page_runs %zu of %d\n", pages.size(), runs);
    printf("median_peak_working_set_mb %.2f\n", Median(peakWorkingSets));
    printf("median_private_mb %.2f\n", Median(privates));
    return 0;
}

int ExitMode(int runs, const std::string& program, const std::string& argument) {
    std::vector<double> times;
    for (int i = 0; i <= runs; ++i) {
        PROCESS_INFORMATION process;
        double start = NowMilliseconds();
        std::string line = "\"" + program + "\"" + (argument.empty() ? "" : " \"" + argument + "\"");
        if (!Start(line, &process)) {
            printf("cannot start %s (error %lu)\n", program.c_str(), GetLastError());
            return 1;
        }
        WaitForSingleObject(process.hProcess, kDeadlineMilliseconds);
        double elapsed = NowMilliseconds() - start;
        DWORD exitCode = 0;
        GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        if (i == 0) continue;  // warm-up
        printf("run %d: %.1f ms, exit code %lu\n", i, elapsed, exitCode);
        times.push_back(elapsed);
    }
    printf("median_exit_ms %.1f\n", Median(times));
    printf("fastest_exit_ms %.1f\n", Fastest(times));
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    bool known = argc >= 4 && (strcmp(argv[1], "page") == 0 || strcmp(argv[1], "window") == 0 ||
                               strcmp(argv[1], "exit") == 0);
    if (!known) {
        fprintf(stderr, "usage: startup_timer page|window RUNS PROGRAM | exit RUNS PROGRAM [ARGUMENT]\n");
        return 2;
    }
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    g_ticksPerMillisecond = static_cast<double>(frequency.QuadPart) / 1000.0;
    setvbuf(stdout, nullptr, _IONBF, 0);
    int runs = atoi(argv[2]);
    if (strcmp(argv[1], "exit") != 0) return WindowMode(runs, argv[3], strcmp(argv[1], "window") == 0);
    return ExitMode(runs, argv[3], argc > 4 ? argv[4] : "");
}
