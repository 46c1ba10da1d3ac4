#include "tests/wine/driver/test_environment.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>

std::string BuildDirectory() {
    const char* value = std::getenv("TARNIX_BUILD_DIR");
    std::string folder = value ? value : ".";
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return folder;
}

std::string BuildFile(const std::string& name) { return BuildDirectory() + name; }

std::string SourceFile(const std::string& relativePath) {
    const char* value = std::getenv("TARNIX_SOURCE_DIR");
    std::string folder = value ? value : ".";
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return folder + relativePath;
}

std::string CopyInto(const std::string& file, const std::string& folder, const std::string& name) {
    std::string copy = folder + name;
    CopyFileA(file.c_str(), copy.c_str(), FALSE);
    return copy;
}

std::string MakeScratchDirectory(const std::string& name) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + name;
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\";
}

std::string ScreenshotFolder() {
    const char* value = std::getenv("TARNIX_SCREENSHOT_DIR");
    std::string folder;
    if (value && *value) {
        folder = value;
    } else {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        folder = temp;
    }
    if (folder.back() != '\\') folder += '\\';
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

bool RequestedScreenSize(int* width, int* height) {
    const char* value = std::getenv("TARNIX_SCREEN_SIZE");
    return value && std::sscanf(value, "%dx%d", width, height) == 2;
}

namespace {
std::string WithBackslash(const char* folder) {
    std::string path = folder;
    if (path.empty() || path.back() != '\\') path += '\\';
    return path;
}
}  // namespace

std::string WindowsFolder() {
    char folder[MAX_PATH] = {};
    GetWindowsDirectoryA(folder, MAX_PATH);
    return WithBackslash(folder);
}

std::string SystemFolder() {
    char folder[MAX_PATH] = {};
    GetSystemDirectoryA(folder, MAX_PATH);
    return WithBackslash(folder);
}

std::string TemporaryFolder() {
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    return WithBackslash(folder);
}

std::string ShellFolder(int csidl) {
    char path[MAX_PATH] = {};
    SHGetSpecialFolderPathA(nullptr, path, csidl, TRUE);
    return path;
}
