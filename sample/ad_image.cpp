// A stand-in for the advertising runtime's library "AdImage.dll": the two
// exports the installer looks up (never calls) and, from ad_image.rc, the
// version information it compares. Built without the C run-time so that the
// payload stays small.
//
// Variants, chosen at compile time:
//   AD_IMAGE_WITHOUT_START_MESSAGING  lacks the "StartMessaging" export
//   AD_IMAGE_PLANTED                  records every load in
//                                     "adimage-planted-loaded.txt" beside
//                                     itself: proof that a library planted
//                                     where the installer must not look for
//                                     it was loaded anyway
#include <windows.h>

extern "C" __declspec(dllexport) int Initialize() { return 1; }

#ifndef AD_IMAGE_WITHOUT_START_MESSAGING
extern "C" __declspec(dllexport) int StartMessaging() { return 1; }
#endif

#ifdef AD_IMAGE_PLANTED
namespace {
// One line per load: the path of the program that loaded the library.
void RecordLoad(HINSTANCE library) {
    char marker[MAX_PATH + 32];
    DWORD length = GetModuleFileNameA(library, marker, MAX_PATH);
    while (length > 0 && marker[length - 1] != '\\') --length;
    lstrcpyA(marker + length, "adimage-planted-loaded.txt");

    HANDLE file = CreateFileA(marker, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    char program[MAX_PATH];
    DWORD programLength = GetModuleFileNameA(nullptr, program, MAX_PATH);
    DWORD written;
    WriteFile(file, program, programLength, &written, nullptr);
    WriteFile(file, "\r\n", 2, &written, nullptr);
    CloseHandle(file);
}
}  // namespace
#endif

extern "C" BOOL WINAPI AdImageEntry(HINSTANCE library, DWORD reason, LPVOID) {
#ifdef AD_IMAGE_PLANTED
    if (reason == DLL_PROCESS_ATTACH) RecordLoad(library);
#else
    (void)library;
    (void)reason;
#endif
    return TRUE;
}
