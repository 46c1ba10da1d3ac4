// What the runner (run_wine_tests.sh) hands a test in its environment: the
// Windows build folder in TARNIX_BUILD_DIR (a Wine path such as
// Z:\...\build\win32), the source tree, the screen size it asked for and
// the folder for screenshots that people look at.
#pragma once

#include <string>

// The build folder's path with a trailing backslash.
std::string BuildDirectory();
// A file in the build folder, for instance BuildFile("Setup.exe").
std::string BuildFile(const std::string& name);
// A file of the source tree (TARNIX_SOURCE_DIR), such as "sample\\EULA.txt".
std::string SourceFile(const std::string& relativePath);
// A file copied into folder under a new name; returns the copy's path.
std::string CopyInto(const std::string& file, const std::string& folder, const std::string& name);
// A fresh, empty scratch folder for one test (under the prefix's temp folder).
std::string MakeScratchDirectory(const std::string& name);

// The system's folders as the program under test sees them, each with a
// trailing backslash.
std::string WindowsFolder();
std::string SystemFolder();
std::string TemporaryFolder();
// One of the shell's special folders (CSIDL_...), without a trailing backslash.
std::string ShellFolder(int csidl);

// The folder where SaveScreenshot writes, with a trailing backslash
// (TARNIX_SCREENSHOT_DIR; the temporary folder when it is not set). Created
// when missing.
std::string ScreenshotFolder();

// The screen size the runner gave this test's display and virtual desktop
// (TARNIX_SCREEN_SIZE, "WIDTHxHEIGHT"; it follows a test name ending in
// WIDTHxHEIGHT, 1280x1024 otherwise); false when it is not set.
bool RequestedScreenSize(int* width, int* height);
