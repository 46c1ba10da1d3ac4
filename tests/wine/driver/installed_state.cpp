#include "tests/wine/driver/installed_state.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include "tests/wine/driver/files.h"
#include "tests/wine/driver/process.h"
#include "tests/wine/driver/registry.h"
#include "tests/wine/driver/test_environment.h"

namespace {

std::string SystemFile(const std::string& name) {
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    return std::string(system) + "\\" + name;
}

void InstallWithTheEngine(const std::string& folder) {
    StartedProcess started = StartProgram("\"" + BuildFile("EngineHost.exe") + "\" 5 " + folder);
    DWORD exitCode = 0;
    ASSERT_TRUE(WaitForProcessEnd(started, 30000, &exitCode));
    EndProcess(started);
    ASSERT_EQ(exitCode, 1u) << "the engine could not install into " << folder;
}
}  // namespace

std::string ComposeRecord(const std::string& folder, const std::string& desktop, const std::string& programs) {
    return folder + '\0' + desktop + '\0' + programs + '\0';
}

void WriteInstallRecord(const std::string& record) {
    WriteRegistryValue(HKEY_CURRENT_USER, "Software\\Quenmoor\\Tarnix FTP", "Install", REG_BINARY, TextBytes(record));
}

InstalledState LayOutInstallation(const InstalledStateOptions& options) {
    InstalledState state;
    state.installFolder = options.installFolder;
    state.uninstaller = options.installFolder + "Uninstall.exe";
    state.desktopFolder = ShellFolder(CSIDL_DESKTOPDIRECTORY);
    state.programsFolder = ShellFolder(CSIDL_PROGRAMS);
    InstallWithTheEngine(options.installFolder);

    const std::string& f = options.installFolder;
    for (const char* name : {"SiteList.txs", "WhatsNew.txt", "VO3Zevade.htm"}) WriteTextFile(f + name, name);
    CreateDirectoryA((f + "Cache").c_str(), nullptr);
    WriteTextFile(f + "Cache\\index.tfc", "cache");
    WriteTextFile(f + "Cache\\ftp.example.org.tfc", "cache");
    if (options.otherCacheFile) WriteTextFile(f + "Cache\\keep.dat", "not a cache file");
    if (options.userFileInFolder) WriteTextFile(f + "my notes.txt", "mine");

    if (options.desktopShortcut) WriteTextFile(state.desktopFolder + "\\TarnixFTP.lnk", "link");
    if (options.programsGroup) {
        CreateDirectoryA((state.programsFolder + "\\TarnixFTP").c_str(), nullptr);
        WriteTextFile(state.programsFolder + "\\TarnixFTP\\TarnixFTP.lnk", "link");
        WriteTextFile(state.programsFolder + "\\TarnixFTP\\Uninstall.lnk", "link");
    }
    WriteInstallRecord(ComposeRecord(f, options.desktopShortcut ? state.desktopFolder : "",
                                     options.programsGroup ? state.programsFolder : ""));

    // What the installed product and the machine add to the registry.
    const std::string uninstall = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
    CreateRegistryKey(HKEY_LOCAL_MACHINE, uninstall + "TarnixFTP\\Sub");
    WriteRegistryValue(HKEY_LOCAL_MACHINE, uninstall + "TarnixFTP", "DisplayName", REG_SZ, TextBytes("Tarnix FTP"));
    CreateRegistryKey(HKEY_CURRENT_USER, "Software\\Quenmoor\\Tarnix FTP\\Sites\\One");
    PlaceAdRuntimeStandIn();
    return state;
}

void PlaceAdRuntimeStandIn() { CopyFileA(BuildFile("msipcsv.exe").c_str(), SystemFile("msipcsv.exe").c_str(), FALSE); }

std::string AdRuntimeCalls() {
    std::vector<unsigned char> bytes = ReadFileBytes(SystemFile("msipcsv-calls.txt"));
    return std::string(bytes.begin(), bytes.end());
}
