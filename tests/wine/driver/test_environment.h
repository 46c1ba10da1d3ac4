// Where the programs under test are: the harness hands the Windows build
// folder over in TARNIX_BUILD_DIR (a Wine path such as Z:\...\build\win32).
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
