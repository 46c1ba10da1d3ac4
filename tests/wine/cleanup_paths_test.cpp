// The cleanup run deletes the file named on its command line only when it is
// the recorded installation's uninstaller. The two paths are compared as
// files, not as texts: however the name was written, the same file matches,
// and a recorded folder too long to make a path matches nothing.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "tests/wine/driver/files.h"
#include "tests/wine/driver/installed_state.h"
#include "tests/wine/driver/process.h"
#include "tests/wine/driver/test_environment.h"
#include "tests/wine/driver/windows.h"

namespace {
// Runs the cleanup run (no process to wait for) on path and answers its
// completion message.
void RunCleanupOn(const std::string& path) {
    std::string folder = MakeScratchDirectory("cleanup-copy");
    std::string copy = CopyInto(BuildFile("Setup.exe"), folder, "Del1.tmp");
    StartedProcess started = StartProgram("\"" + copy + "\" 0 \"" + path + "\"", folder);
    HWND done = WaitForMessageBox("Done!", started.id, 30000);
    ASSERT_NE(done, nullptr) << path;
    SendCommand(done, IDOK);
    EXPECT_TRUE(WaitForProcessEnd(started, 30000)) << path;
    EndProcess(started);
}

std::string ShortPath(const std::string& path) {
    char shortPath[MAX_PATH] = {};
    DWORD length = GetShortPathNameA(path.c_str(), shortPath, MAX_PATH);
    return length && length < MAX_PATH ? shortPath : path;
}

std::string UpperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(toupper(c)); });
    return text;
}

TEST(CleanupPaths, TheRecordedUninstallerHoweverItIsNamed) {
    const struct {
        const char* name;
        std::string (*spell)(const std::string& uninstaller);
    } cases[] = {
        {"as recorded", [](const std::string& u) { return u; }},
        {"in short (8.3) form", [](const std::string& u) { return ShortPath(u); }},
        {"in other letter case", [](const std::string& u) { return UpperCase(u); }},
        {"through a detour", [](const std::string& u) {
             size_t cut = u.find_last_of('\\', u.size() - 1);
             return u.substr(0, cut) + "\\..\\TarnixFTP" + u.substr(cut);
         }},
    };
    for (const auto& c : cases) {
        InstalledState state = LayOutInstallation();
        ASSERT_TRUE(FileExists(state.uninstaller)) << c.name;
        RunCleanupOn(c.spell(state.uninstaller));
        EXPECT_FALSE(FileExists(state.uninstaller)) << c.name << ": " << c.spell(state.uninstaller);
    }
}

// A recorded folder of 250 bytes cannot hold "Uninstall.exe" within a path's
// 260 bytes: nothing is deleted, whatever the command line names.
TEST(CleanupPaths, ARecordedFolderTooLongForAPathMatchesNothing) {
    InstalledState state = LayOutInstallation();
    std::string longFolder = "C:\\" + std::string(246, 'f') + "\\";
    ASSERT_EQ(longFolder.size(), 250u);
    std::string folder = MakeScratchDirectory("long-record");
    WriteTextFile(folder + "precious.txt", "keep me");

    for (const std::string& named : {folder + "precious.txt", state.uninstaller}) {
        WriteInstallRecord(ComposeRecord(longFolder, "", ""));  // each run deletes the product key
        RunCleanupOn(named);
        EXPECT_TRUE(FileExists(named)) << named;
    }
}
}  // namespace
