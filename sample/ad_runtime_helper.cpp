// A stand-in for the advertising runtime's helper program "htmdeng.exe": the
// installer only copies it; started, it ends at once.
#include <windows.h>

extern "C" void WINAPI AdRuntimeHelperEntry() { ExitProcess(0); }
