#include "tests/wine/driver/test_environment.h"

#include <windows.h>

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
