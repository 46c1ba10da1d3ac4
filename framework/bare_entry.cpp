// The stub's process entry, in place of the C run-time library's start-up
// code: the stub links no C run-time library at all (a retail Windows 95 has
// no msvcrt.dll, and its start-up code would be a fifth of the stub). It does
// what the program needs of that code and nothing else: the global objects'
// constructors (the application object) and, at the end, their destructors
// in reverse order. The heap is framework/process_heap.cpp, the string
// functions framework/c_library_names.cpp, and the arguments are split when
// first asked for (framework/arguments.h).
#include <windows.h>

#include "framework/win_app.h"

extern "C" {
typedef void (*StaticFunction)();
// The linker's lists of static constructors and destructors: a count or -1
// first, then the functions, then a null.
extern StaticFunction __CTOR_LIST__[];
}

namespace {
// Destructors registered by the constructors (through atexit), run in
// reverse order at exit. The program has a handful of objects with
// destructors in static storage, far fewer than the table holds; a full
// table refuses the next one rather than write past its end.
const int kMaxExitFunctions = 32;
StaticFunction g_exitFunctions[kMaxExitFunctions];
int g_exitFunctionCount = 0;

void RunConstructors() {
    int count = 0;
    while (__CTOR_LIST__[count + 1]) ++count;
    // The list is in reverse order of construction.
    for (int i = count; i >= 1; --i) __CTOR_LIST__[i]();
}

void RunExitFunctions() {
    while (g_exitFunctionCount > 0) g_exitFunctions[--g_exitFunctionCount]();
}
}  // namespace

extern "C" int __cdecl atexit(StaticFunction function) {
    if (g_exitFunctionCount == kMaxExitFunctions) return -1;
    g_exitFunctions[g_exitFunctionCount++] = function;
    return 0;
}

extern "C" void WinMainCRTStartup() {
    RunConstructors();
    int exitCode = AfxWinMain(AfxGetInstanceHandle());
    RunExitFunctions();
    ExitProcess(static_cast<UINT>(exitCode));
}
