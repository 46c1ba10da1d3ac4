// A stand-in for the advertising runtime's other libraries ("IPCClient.dll",
// "tfde.dll"): the installer only copies them, so all they need is to be
// valid, small and different from each other (the build passes
// AD_RUNTIME_PART, the file's name, which ends up in its bytes).
#include <windows.h>

extern "C" __declspec(dllexport) const char* PartName() { return AD_RUNTIME_PART; }

extern "C" BOOL WINAPI AdRuntimePartEntry(HINSTANCE, DWORD, LPVOID) { return TRUE; }
