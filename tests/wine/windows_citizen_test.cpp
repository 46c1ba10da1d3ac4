// What Windows users and administrators take for granted: the Apps &
// Features entry (and its uninstall command run as the system runs it),
// the unattended install and uninstall with their exit codes, and the
// delayed deletion on Windows 98, which goes through WININIT.INI.
#include <gtest/gtest.h>
#include <windows.h>

#include <shlobj.h>

#include <string>
#include <vector>

#include "tests/wine/driver/files.h"
#include "tests/wine/driver/installed_state.h"
#include "tests/wine/driver/message_box.h"
#include "tests/wine/driver/process.h"
#include "tests/wine/driver/registry.h"
#include "tests/wine/driver/setup_wizard.h"
#include "tests/wine/driver/test_environment.h"
#include "tests/wine/driver/windows.h"
#include "tests/wine/driver/wizard.h"

namespace {
using Bytes = std::vector<unsigned char>;
const char kProductKey[] = "Software\\Quenmoor\\Tarnix FTP";
const char kEntry[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TarnixFTP";
const char kDefaultFolder[] = "C:\\Program Files\\TarnixFTP\\";
const char* const kProductFiles[] = {"Uninstall.exe", "TarnixFTP.exe", "VO3Zevade.txt", "EULA.txt", "WhatsNew.htm"};
const char* const kRuntimeFiles[] = {"AdImage.dll", "IPCClient.dll", "msipcsv.exe", "tfde.dll", "htmdeng.exe"};




std::string Text(const RegistryValue& value) {
    std::string text(value.bytes.begin(), value.bytes.end());
    if (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

DWORD Number(const RegistryValue& value) {
    DWORD number = 0;
    if (value.bytes.size() == sizeof(number)) memcpy(&number, value.bytes.data(), sizeof(number));
    return number;
}

// The entry as Apps & Features reads it, for the product in folder.
void ExpectEntry(const std::string& folder, HKEY root = HKEY_LOCAL_MACHINE) {
    auto value = [root](const char* name) { return ReadRegistryValue(root, kEntry, name); };
    const struct {
        const char* name;
        std::string text;
    } texts[] = {
        {"DisplayName", "TarnixFTP"},
        {"DisplayVersion", "1.0 Beta 6"},
        {"Publisher", "Quenmoor"},
        {"UninstallString", "\"" + folder + "Uninstall.exe\""},
        {"QuietUninstallString", "\"" + folder + "Uninstall.exe\" /S"},
        {"InstallLocation", folder},
        {"DisplayIcon", folder + "TarnixFTP.exe"},
    };
    for (const auto& t : texts) {
        RegistryValue read = value(t.name);
        EXPECT_TRUE(read.found) << t.name;
        EXPECT_EQ(read.type, static_cast<DWORD>(REG_SZ)) << t.name;
        EXPECT_EQ(Text(read), t.text) << t.name;
    }
    size_t bytes = 0;
    for (const char* name : kProductFiles) bytes += ReadFileBytes(folder + name).size();
    const struct {
        const char* name;
        DWORD number;
    } numbers[] = {{"EstimatedSize", static_cast<DWORD>((bytes + 1023) / 1024)}, {"NoModify", 1}, {"NoRepair", 1}};
    for (const auto& n : numbers) {
        RegistryValue read = value(n.name);
        EXPECT_EQ(read.type, static_cast<DWORD>(REG_DWORD)) << n.name;
        EXPECT_EQ(Number(read), n.number) << n.name;
    }
}

// Nothing of the product is left but the maker key.
void ExpectEverythingRemoved(const std::string& folder) {
    EXPECT_TRUE(WaitUntil([&] { return !DirectoryExists(folder); }, kTimeoutMs)) << folder;
    EXPECT_TRUE(WaitUntil([] { return !RegistryKeyExists(HKEY_CURRENT_USER, kProductKey); }, kTimeoutMs));
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kEntry));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, kEntry));
    EXPECT_FALSE(FileExists(ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\TarnixFTP.lnk"));
    EXPECT_FALSE(DirectoryExists(ShellFolder(CSIDL_PROGRAMS) + "\\TarnixFTP"));
}

// A program run to its end without a single window shown; its exit code
// (0xDEAD when it did not end, or showed a window, which fails the test).
DWORD RunWithoutAWindow(const std::string& commandLine, const std::string& currentFolder = "") {
    StartedProcess started = StartProgram(commandLine, currentFolder);
    EXPECT_NE(started.process, nullptr) << commandLine;
    std::string shown;
    bool ended = WaitUntil([&] {
        for (HWND window : TopLevelWindows(started.id)) shown = WindowText(window) + " (" + WindowClassName(window) + ")";
        return !shown.empty() || WaitForSingleObject(started.process, 0) == WAIT_OBJECT_0;
    }, 60000);
    EXPECT_EQ(shown, "") << commandLine << " showed a window";
    DWORD exitCode = 0xDEAD;
    EXPECT_TRUE(ended && WaitForProcessEnd(started, 1000, &exitCode)) << commandLine << " did not end";
    EndProcess(started);
    return exitCode;
}

std::string SampleInstaller() { return "\"" + BuildFile("dist\\Setup.exe") + "\""; }

TEST(AppsEntry, WrittenByTheWizardAndItsUninstallCommandRemovesEverything) {
    Wizard wizard;
    ASSERT_NO_FATAL_FAILURE(wizard.OpenOptionsWithoutAdvertising());
    ASSERT_NO_FATAL_FAILURE(wizard.FinishWithBoxes(kAllButRun));
    ASSERT_TRUE(wizard.WaitForEnd());
    ExpectEntry(kDefaultFolder);

    // As the system runs it: the command line as stored, the System folder current.
    std::string command = Text(ReadRegistryValue(HKEY_LOCAL_MACHINE, kEntry, "UninstallString"));
    StartedProcess uninstaller = StartProgram(command, SystemFolder());
    HWND confirm = WaitForMessageBox("Are you sure?", uninstaller.id, kTimeoutMs);
    ASSERT_NE(confirm, nullptr);
    SendCommand(confirm, IDYES);
    HWND done = WaitForMessageBox("Done!", 0, 60000);
    ASSERT_NE(done, nullptr);
    SendCommand(done, IDOK);
    EXPECT_TRUE(WaitForProcessEnd(uninstaller, kTimeoutMs));
    EndProcess(uninstaller);
    ExpectEverythingRemoved(kDefaultFolder);
}

// A machine key nobody may add to: a non-volatile key cannot be made below
// a volatile one, so the installation's create fails as it would for an
// account that may not write HKEY_LOCAL_MACHINE.
TEST(AppsEntry, UnderTheUserWhereTheMachineKeyCannotBeWritten) {
    const char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", 0, KEY_ALL_ACCESS,
                            &key), ERROR_SUCCESS);
    RegDeleteTreeA(key, "Uninstall");
    RegCloseKey(key);
    HKEY volatileKey;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &volatileKey, nullptr), ERROR_SUCCESS);
    RegCloseKey(volatileKey);

    EXPECT_EQ(RunWithoutAWindow(SampleInstaller() + " /S"), 0u);
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kEntry));
    ExpectEntry(kDefaultFolder, HKEY_CURRENT_USER);

    // The uninstaller removes it there.
    EXPECT_EQ(RunWithoutAWindow(std::string("\"") + kDefaultFolder + "Uninstall.exe\" /S"), 0u);
    ExpectEverythingRemoved(kDefaultFolder);
}

TEST(Unattended, InstallsTheProductAloneIntoTheDefaultFolder) {
    EXPECT_EQ(RunWithoutAWindow(SampleInstaller() + " /S"), 0u);
    for (const char* name : kProductFiles) EXPECT_TRUE(FileExists(std::string(kDefaultFolder) + name)) << name;
    const std::string desktop = ShellFolder(CSIDL_DESKTOPDIRECTORY), programs = ShellFolder(CSIDL_PROGRAMS);
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, kProductKey, "Install").bytes,
              TextBytes(ComposeRecord(kDefaultFolder, desktop, programs)));
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, kProductKey, "AutoUpdate").bytes, Bytes{1});
    EXPECT_TRUE(FileExists(desktop + "\\TarnixFTP.lnk"));
    EXPECT_TRUE(FileExists(programs + "\\TarnixFTP\\TarnixFTP.lnk"));
    EXPECT_TRUE(FileExists(programs + "\\TarnixFTP\\Uninstall.lnk"));
    ExpectEntry(kDefaultFolder);
    // The advertising runtime's licence was agreed to by nobody: its files
    // stay out of the System folder and its setup program does not run.
    for (const char* name : kRuntimeFiles) EXPECT_FALSE(FileExists(SystemFolder() + name)) << name;
    EXPECT_EQ(AdRuntimeCalls(), "");
    // Nor is the product started.
    EXPECT_FALSE(FileExists(TemporaryFolder() + "TarnixFTP-starts.txt"));
}

TEST(Unattended, AFolderWithBlanksTakesTheRestOfTheLine) {
    const struct {
        const char* name;
        const char* option;
        std::string folder;
    } cases[] = {
        {"as the convention has it", " /S /D=C:\\Program Files\\Tarnix FTP Test", "C:\\Program Files\\Tarnix FTP Test\\"},
        // Quotes would make the line look like the cleanup copy's own.
        {"in quotes, as scripts often write it", " /S /D=\"C:\\Program Files\\Quoted Tarnix\"",
         "C:\\Program Files\\Quoted Tarnix\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunWithoutAWindow(SampleInstaller() + c.option), 0u);
        for (const char* name : kProductFiles) EXPECT_TRUE(FileExists(c.folder + name)) << name;
        ExpectEntry(c.folder);
    }
}

TEST(Unattended, RefusalsWriteNothing) {
    CreateDirectoryA("C:\\Mine", nullptr);
    ASSERT_TRUE(WriteTextFile("C:\\Mine\\EULA.txt", "my own licence"));
    const struct {
        const char* name;
        std::string arguments;
    } cases[] = {
        {"a relative folder", " /S /D=TarnixFTP"},
        {"the root of a drive", " /S /D=C:\\"},
        {"the System folder", " /S /D=" + SystemFolder() + "TarnixFTP"},
        {"a folder that holds someone else's files", " /S /D=C:\\Mine"},
        {"an option it does not know", " /S /DIR=C:\\Apps"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunWithoutAWindow(SampleInstaller() + c.arguments), 1u);
        EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, "Software\\Quenmoor"));
        EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kEntry));
        EXPECT_FALSE(FileExists("C:\\Mine\\Uninstall.exe"));
        EXPECT_EQ(ReadFileBytes("C:\\Mine\\EULA.txt"), TextBytes("my own licence"));
    }
}

TEST(Unattended, DamagedInstallerAndAnotherRunAreRefusedWithoutAWindow) {
    // A damaged copy: one flipped byte in the middle of the payload.
    Bytes image = ReadFileBytes(BuildFile("dist\\Setup.exe"));
    ASSERT_FALSE(image.empty());
    image[image.size() / 2] ^= 0x55;
    const std::string damaged = MakeScratchDirectory("damaged") + "Setup.exe";
    ASSERT_TRUE(WriteFileBytes(damaged, image));
    EXPECT_EQ(RunWithoutAWindow("\"" + damaged + "\" /S"), 3u);

    // Another installer running: refused, and the first carries on.
    Wizard first;
    ASSERT_NO_FATAL_FAILURE(first.Start());
    EXPECT_EQ(RunWithoutAWindow(SampleInstaller() + " /S"), 1u);
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, "Software\\Quenmoor"));
    first.Press(PSBTN_CANCEL);
    EXPECT_TRUE(first.WaitForEnd());
}

TEST(Unattended, AFileThatCannotBeWrittenFailsWithTwo) {
    ASSERT_EQ(RunWithoutAWindow(SampleInstaller() + " /S"), 0u);
    // The product runs: its file is held open.
    HANDLE held = CreateFileA((std::string(kDefaultFolder) + "TarnixFTP.exe").c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(RunWithoutAWindow(SampleInstaller() + " /S"), 2u);
    CloseHandle(held);
}

TEST(Unattended, UninstallRemovesEverythingWithoutAWindow) {
    ASSERT_EQ(RunWithoutAWindow(SampleInstaller() + " /S"), 0u);
    PlaceAdRuntimeStandIn();
    std::string quiet = Text(ReadRegistryValue(HKEY_LOCAL_MACHINE, kEntry, "QuietUninstallString"));
    EXPECT_EQ(RunWithoutAWindow(quiet, SystemFolder()), 0u);
    // The cleanup copy finishes after the uninstaller has ended, as quietly.
    ExpectEverythingRemoved(kDefaultFolder);
    EXPECT_EQ(WaitForMessageBox("Done!", 0, 0), nullptr);
    EXPECT_TRUE(WaitUntil([] {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((TemporaryFolder() + "Del*.tmp").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return true;
        FindClose(search);
        return false;
    }, kTimeoutMs)) << "the temporary copy is still there";
}

TEST(Unattended, UninstallRefusalsChangeNothing) {
    ASSERT_EQ(RunWithoutAWindow(SampleInstaller() + " /S"), 0u);
    const std::string uninstaller = std::string("\"") + kDefaultFolder + "Uninstall.exe\" /S";
    const RegistryValue record = ReadRegistryValue(HKEY_CURRENT_USER, kProductKey, "Install");

    // A file in use: nobody to ask, so nothing is removed.
    HANDLE held = CreateFileA((std::string(kDefaultFolder) + "EULA.txt").c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(RunWithoutAWindow(uninstaller), 1u);
    CloseHandle(held);
    // A damaged record.
    WriteInstallRecord(std::string("C:\\") + '\0' + '\0' + '\0');
    EXPECT_EQ(RunWithoutAWindow(uninstaller), 1u);
    WriteRegistryValue(HKEY_CURRENT_USER, kProductKey, "Install", REG_BINARY, record.bytes);

    for (const char* name : kProductFiles) EXPECT_TRUE(FileExists(std::string(kDefaultFolder) + name)) << name;
    EXPECT_TRUE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kEntry));
    EXPECT_EQ(AdRuntimeCalls(), "");
}

}  // namespace
