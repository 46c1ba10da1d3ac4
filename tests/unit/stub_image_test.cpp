// Checks on the built stub as a file: what Windows will load and what the
// payload scan will see in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "payload/payload_scan.h"

namespace {
using Bytes = std::vector<uint8_t>;

Bytes ReadStub() {
    std::ifstream in(STUB_PATH, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t U32(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; }
uint16_t U16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

// Maps a relative virtual address to a file offset through the section table.
size_t FileOffset(const Bytes& image, size_t peHeader, uint32_t rva) {
    size_t sections = peHeader + 24 + U16(image, peHeader + 20);
    for (uint16_t i = 0; i < U16(image, peHeader + 6); ++i) {
        size_t s = sections + i * 40;
        uint32_t virtualAddress = U32(image, s + 12), rawSize = U32(image, s + 16), rawOffset = U32(image, s + 20);
        if (rva >= virtualAddress && rva < virtualAddress + std::max(rawSize, U32(image, s + 8)))
            return rawOffset + (rva - virtualAddress);
    }
    return 0;
}

std::set<std::string> ImportedDlls(const Bytes& image, size_t peHeader) {
    std::set<std::string> names;
    uint32_t importRva = U32(image, peHeader + 24 + 104);  // data directory 1 of a PE32 optional header
    for (size_t d = FileOffset(image, peHeader, importRva); d && U32(image, d + 12); d += 20) {
        std::string name(reinterpret_cast<const char*>(&image[FileOffset(image, peHeader, U32(image, d + 12))]));
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        names.insert(name);
    }
    return names;
}

// Every imported function as "dll!name" (DLL in lower case), or
// "dll!#ordinal" for one imported by number.
std::set<std::string> ImportedFunctions(const Bytes& image, size_t peHeader) {
    std::set<std::string> functions;
    uint32_t importRva = U32(image, peHeader + 24 + 104);
    for (size_t d = FileOffset(image, peHeader, importRva); d && U32(image, d + 12); d += 20) {
        std::string dll(reinterpret_cast<const char*>(&image[FileOffset(image, peHeader, U32(image, d + 12))]));
        std::transform(dll.begin(), dll.end(), dll.begin(), [](unsigned char c) { return std::tolower(c); });
        uint32_t thunks = U32(image, d) ? U32(image, d) : U32(image, d + 16);  // lookup table, else address table
        for (size_t t = FileOffset(image, peHeader, thunks); t && U32(image, t); t += 4) {
            uint32_t entry = U32(image, t);
            if (entry & 0x80000000u) {
                functions.insert(dll + "!#" + std::to_string(entry & 0xFFFF));
                continue;
            }
            const char* name = reinterpret_cast<const char*>(&image[FileOffset(image, peHeader, entry) + 2]);
            functions.insert(dll + "!" + name);
        }
    }
    return functions;
}

// What the program deliberately imports. Every one exists on Windows 95 and
// NT 4, the oldest systems it runs on; anything newer is looked up at run
// time with a fallback (GetProcAddress), and comctl32 and version.dll are
// loaded at run time by full path. A new import is a decision: check the
// function on those two systems, then add it here.
const char* const kDeliberateImports[][2] = {
    {"advapi32.dll", "RegCloseKey RegCreateKeyExA RegDeleteKeyA RegEnumKeyA RegOpenKeyExA RegQueryValueExA "
                     "RegSetValueExA"},
    {"gdi32.dll", "CreateFontA CreateSolidBrush DeleteObject GetTextExtentPoint32A SelectObject SetBkMode "
                  "SetTextColor"},
    {"kernel32.dll", "CloseHandle CreateDirectoryA CreateFileA CreateMutexA CreateProcessA DeleteFileA ExitProcess "
                     "FindClose FindFirstFileA FindNextFileA FlushFileBuffers FlushInstructionCache FormatMessageA "
                     "FreeLibrary GetCommandLineA GetCurrentProcess GetCurrentProcessId "
                     "GetDriveTypeA GetExitCodeProcess GetFileAttributesA GetFileSize GetFullPathNameA "
                     "GetLastError GetModuleFileNameA GetModuleHandleA GetProcAddress GetShortPathNameA "
                     "GetSystemDirectoryA GetTempPathA GetTickCount GetVersionExA "
                     "GetWindowsDirectoryA IsDBCSLeadByte LoadLibraryExA MoveFileA MoveFileExA "
                     "MultiByteToWideChar "
                     "OpenProcess QueryPerformanceCounter ReadFile RemoveDirectoryA SetCurrentDirectoryA "
                     "VirtualAlloc VirtualFree VirtualProtect WaitForSingleObject WriteFile "
                     "lstrcmpiA "
                     // The heap behind malloc, realloc and free (framework/process_heap.cpp).
                     "LocalAlloc LocalFree LocalReAlloc"},
    {"ole32.dll", "CoCreateInstance CoInitialize CoTaskMemFree CoUninitialize"},
    {"shell32.dll", "SHBrowseForFolderA SHGetPathFromIDListA SHGetSpecialFolderLocation ShellExecuteA"},
    {"user32.dll", "BeginPaint CallWindowProcA CreateWindowExA DefWindowProcA DeleteMenu DestroyWindow "
                   "DialogBoxParamA DispatchMessageA DrawTextA EnableWindow EndDialog EndPaint FillRect "
                   "GetActiveWindow GetClientRect GetDlgItem GetLastActivePopup GetMenu GetMessageA "
                   "GetSysColor GetWindow GetWindowLongA GetWindowRect "
                   "LoadCursorA LoadIconA LoadMenuA "
                   "LoadStringA MessageBoxA PostMessageA PostQuitMessage RegisterClassA SendMessageA "
                   "SetFocus SetWindowLongA SetWindowPos ShowWindow SystemParametersInfoA "
                   "TranslateMessage UpdateWindow wsprintfA"},
};

// Functions that the oldest target systems lack: the stub that imports one
// does not even load there. Each must be looked up at run time instead.
const char* const kNewerThanTheTargets[] = {
    "kernel32.dll!GetLongPathNameA",        "kernel32.dll!SetDefaultDllDirectories",
    "kernel32.dll!SetDllDirectoryA",        "kernel32.dll!AddDllDirectory",
    "kernel32.dll!GetModuleHandleExA",      "kernel32.dll!GetFileSizeEx",
    "kernel32.dll!SetFilePointerEx",        "kernel32.dll!IsWow64Process",
    "kernel32.dll!GetSystemWow64DirectoryA", "shell32.dll!SHGetFolderPathA",
    "shell32.dll!SHGetSpecialFolderPathA",  "user32.dll!GetAncestor",
    "user32.dll!SetLayeredWindowAttributes",
};

std::set<std::string> DeliberateImports() {
    std::set<std::string> functions;
    for (const auto& dll : kDeliberateImports) {
        std::istringstream names(dll[1]);
        for (std::string name; names >> name;) functions.insert(std::string(dll[0]) + "!" + name);
    }
    return functions;
}

class StubImage : public ::testing::Test {
protected:
    void SetUp() override {
        image = ReadStub();
        ASSERT_GT(image.size(), 0x200u) << STUB_PATH;
        peHeader = U32(image, 0x3C);
        ASSERT_EQ(std::memcmp(&image[peHeader], "PE\0\0", 4), 0);
    }
    Bytes image;
    size_t peHeader = 0;
};

TEST_F(StubImage, IsA32BitWindowsGuiProgram) {
    EXPECT_EQ(U16(image, peHeader + 4), 0x14C);       // i386
    EXPECT_EQ(U16(image, peHeader + 24), 0x10B);      // PE32 optional header
    EXPECT_EQ(U16(image, peHeader + 24 + 68), 2);     // Windows GUI subsystem
}

// The DLLs that every target system has as shipped. The C run-time library
// is not one of them: a retail Windows 95 has no msvcrt.dll, so the stub
// brings its own heap, string functions and argument split.
TEST_F(StubImage, ImportsOnlySystemDlls) {
    const std::set<std::string> system = {"kernel32.dll", "user32.dll", "gdi32.dll",    "advapi32.dll",
                                          "shell32.dll",  "ole32.dll",  "comctl32.dll", "version.dll",
                                          "comdlg32.dll"};
    std::set<std::string> imported = ImportedDlls(image, peHeader);
    EXPECT_FALSE(imported.empty());
    for (const std::string& dll : imported) EXPECT_TRUE(system.count(dll)) << dll << " is not a system DLL";
}

// Spelled out apart from the list above, so that adding a run-time DLL
// there cannot make the stub need one again.
TEST_F(StubImage, ImportsNoCRunTimeLibrary) {
    const char* const runTimePrefixes[] = {"msvcr", "ucrt", "api-ms-win-crt", "crtdll", "libgcc", "libstdc++"};
    for (const std::string& dll : ImportedDlls(image, peHeader))
        for (const char* prefix : runTimePrefixes)
            EXPECT_NE(dll.rfind(prefix, 0), 0u) << dll << ": the stub brings its own heap and string functions "
                                                << "(a retail Windows 95 has no msvcrt.dll)";
}

// The entry is our own start-up code (framework/bare_entry.cpp): a link
// that loses it (link-time optimisation dropping an unreferenced function)
// leaves 0 here, and Windows would jump into the headers.
TEST_F(StubImage, EntryPointLiesInExecutableCode) {
    const uint32_t entry = U32(image, peHeader + 24 + 16);
    const size_t sections = peHeader + 24 + U16(image, peHeader + 20);
    bool inCode = false;
    for (uint16_t i = 0; i < U16(image, peHeader + 6); ++i) {
        size_t s = sections + i * 40;
        uint32_t virtualAddress = U32(image, s + 12), virtualSize = U32(image, s + 8);
        const uint32_t kExecutable = 0x20000000;  // IMAGE_SCN_MEM_EXECUTE
        if ((U32(image, s + 36) & kExecutable) && entry >= virtualAddress && entry < virtualAddress + virtualSize)
            inCode = true;
    }
    EXPECT_TRUE(inCode) << "entry point " << std::hex << entry;
}

TEST_F(StubImage, HoldsNoPayloadSeparator) {
    EXPECT_EQ(FindSeparator(image.data(), 0, static_cast<uint32_t>(image.size())), kNoSeparator);
}
TEST_F(StubImage, ImportsExactlyTheDeliberateList) {
    const std::set<std::string> imported = ImportedFunctions(image, peHeader);
    const std::set<std::string> deliberate = DeliberateImports();
    ASSERT_FALSE(imported.empty());
    for (const std::string& function : imported)
        EXPECT_TRUE(deliberate.count(function))
            << "new import " << function << ": if the program means to use it and it exists on Windows 95 and NT 4, "
            << "add it to kDeliberateImports in tests/unit/stub_image_test.cpp; otherwise look it up at run time";
    for (const std::string& function : deliberate)
        EXPECT_TRUE(imported.count(function))
            << "gone import " << function << ": remove it from kDeliberateImports in tests/unit/stub_image_test.cpp";
}

TEST(StubImports, TheListHoldsNothingNewerThanTheTargets) {
    const std::set<std::string> deliberate = DeliberateImports();
    for (const char* function : kNewerThanTheTargets)
        EXPECT_FALSE(deliberate.count(function))
            << function << " does not exist on Windows 95 or NT 4: look it up at run time, with a fallback";
}
}  // namespace
