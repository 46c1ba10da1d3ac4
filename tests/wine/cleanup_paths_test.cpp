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
#include "tests/wine/driver/registry.h"
#include "tests/wine/driver/test_environment.h"
#include "tests/wine/driver/windows.h"

namespace {
const char kProductKey[] = "Software\\Quenmoor\\Tarnix FTP";

// Runs the cleanup run on path as an uninstaller starts it: with the handle
// of a process that has ended. With expectDone it answers the completion
// message; otherwise the run must end at once with exit code 1 and show
// nothing (a message box would keep it from ending).
void RunCleanupOn(const std::string& path, bool expectDone) {
    std::string folder = MakeScratchDirectory("cleanup-copy");
    std::string copy = CopyInto(BuildFile("Setup.exe"), folder, "Del1.tmp");
    HANDLE ended = EndedProcessHandle();
    ASSERT_NE(ended, nullptr);
    std::string handleValue = std::to_string(reinterpret_cast<UINT_PTR>(ended));
    StartedProcess started =
        StartProgramInheriting("\"" + copy + "\" " + handleValue + " \"" + path + "\"", ended, folder);
    CloseHandle(ended);
    ASSERT_NE(started.process, nullptr) << path;
    if (expectDone) {
        HWND done = WaitForMessageBox("Done!", started.id, 30000);
        EXPECT_NE(done, nullptr) << path;
        if (done) SendCommand(done, IDOK);
    }
    DWORD exitCode = 0xDEAD;
    EXPECT_TRUE(WaitForProcessEnd(started, 30000, &exitCode)) << path;
    EXPECT_EQ(exitCode, expectDone ? 0u : 1u) << path;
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
        // As the uninstaller leaves the folder before it hands over.
        for (const char* name : {"TarnixFTP.exe", "EULA.txt", "VO3Zevade.txt", "VO3Zevade.htm", "SiteList.txs",
                                 "WhatsNew.htm", "WhatsNew.txt"})
            DeleteFileA((state.installFolder + name).c_str());
        ASSERT_NO_FATAL_FAILURE(RunCleanupOn(c.spell(state.uninstaller), true)) << c.name;
        EXPECT_FALSE(FileExists(state.uninstaller)) << c.name << ": " << c.spell(state.uninstaller);
    }
}

// A recorded folder of 250 bytes cannot hold the product's files within a
// path's 260 bytes: no such record is sound, and nothing is deleted,
// whatever the command line names.
TEST(CleanupPaths, ARecordedFolderTooLongForAPathMatchesNothing) {
    InstalledState state = LayOutInstallation();
    std::string longFolder = "C:\\" + std::string(246, 'f') + "\\";
    ASSERT_EQ(longFolder.size(), 250u);
    std::string folder = MakeScratchDirectory("long-record");
    WriteTextFile(folder + "precious.txt", "keep me");

    WriteInstallRecord(ComposeRecord(longFolder, "", ""));
    for (const std::string& named : {folder + "precious.txt", state.uninstaller}) {
        ASSERT_NO_FATAL_FAILURE(RunCleanupOn(named, false));
        EXPECT_TRUE(FileExists(named)) << named;
        EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, kProductKey)) << named;
    }
}
}  // namespace
