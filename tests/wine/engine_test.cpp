// The installation engine under Wine: files byte for byte, registry values
// by type, bytes and byte count, and the one failure message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/wine/driver/files.h"
#include "tests/wine/driver/message_box.h"
#include "tests/wine/driver/process.h"
#include "tests/wine/driver/registry.h"
#include "tests/wine/driver/test_environment.h"
#include "tests/wine/driver/windows.h"

namespace {
using Bytes = std::vector<unsigned char>;
const char kProductKey[] = "Software\\Quenmoor\\Tarnix FTP";
const char kFailure[] =
    "TarnixFTP was not sucessfully installed, please make sure that TarnixFTP is not running and try again.";
const char* const kFileNames[] = {"Uninstall.exe", "TarnixFTP.exe", "VO3Zevade.txt", "EULA.txt", "WhatsNew.htm"};

struct EngineRun {
    DWORD exitCode = 0xDEAD;
    std::string message;  // the failure message's text, when one was shown
};

// Runs the engine; answers its message box, if any, with OK.
EngineRun RunEngine(const std::string& folder, int elements = 5) {
    EngineRun run;
    StartedProcess started =
        StartProgram("\"" + BuildFile("EngineHost.exe") + "\" " + std::to_string(elements) + " " + folder);
    EXPECT_NE(started.process, nullptr);
    HWND box = nullptr;
    WaitUntil([&] {
        box = WaitForMessageBox("EngineHost", started.id, 0);
        return box || WaitForSingleObject(started.process, 0) == WAIT_OBJECT_0;
    }, 30000);
    if (box) {
        run.message = MessageBoxText(box);
        SendCommand(box, IDOK);
    }
    EXPECT_TRUE(WaitForProcessEnd(started, 30000, &run.exitCode));
    EndProcess(started);
    return run;
}

Bytes Expected(int element) {
    const std::string sources[] = {BuildFile("Setup.exe"), BuildFile("TarnixFTP.exe"),
                                   SourceFile("sample\\VO3Zevade.txt"), SourceFile("sample\\EULA.txt"),
                                   SourceFile("sample\\WhatsNew.htm")};
    return ReadFileBytes(sources[element]);
}

void ExpectProductFiles(const std::string& folder) {
    for (int i = 0; i < 5; ++i) {
        bool found = false;
        Bytes written = ReadFileBytes(folder + kFileNames[i], &found);
        EXPECT_TRUE(found) << folder << kFileNames[i];
        EXPECT_TRUE(written == Expected(i)) << folder << kFileNames[i] << " differs";
    }
}

void ExpectValue(const std::string& name, DWORD type, const Bytes& bytes) {
    RegistryValue value = ReadRegistryValue(HKEY_CURRENT_USER, kProductKey, name);
    EXPECT_TRUE(value.found) << name;
    EXPECT_EQ(value.type, type) << name;
    EXPECT_EQ(std::string(value.bytes.begin(), value.bytes.end()), std::string(bytes.begin(), bytes.end())) << name;
}

// The engine counts a string's NUL only on Windows 95/98; NT-family systems
// (and Wine, which does as NT does) store the NUL all the same when the
// writer left it out of the count but put it in the buffer. So the stored
// bytes are the text and one NUL either way: never a second NUL, never a cut.
void ExpectProductKey(const std::string& uninstallString) {
    Bytes name = TextBytes(std::string("Tarnix FTP") + '\0');
    Bytes uninstall = TextBytes(uninstallString + '\0');
    ExpectValue("DisplayName", REG_SZ, name);
    ExpectValue("UninstallString", REG_SZ, uninstall);
    ExpectValue("Versions", REG_BINARY, Bytes{7, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
}

std::vector<std::string> Report(const std::string& folder) {
    std::string path = MakeScratchDirectory("engine-report") + "report.txt";
    SetEnvironmentVariableA("ENGINE_REPORT", path.c_str());
    RunEngine(folder);
    SetEnvironmentVariableA("ENGINE_REPORT", nullptr);
    return ReadLines(path, 3);
}

TEST(Engine, DefaultFolder) {
    EngineRun run = RunEngine("C:\\Program Files\\TarnixFTP\\");
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.message, "");
    ExpectProductFiles("C:\\Program Files\\TarnixFTP\\");
    ExpectProductKey("C:\\Program Files\\TarnixFTP\\Uninstall.exe");
}

TEST(Engine, FolderForms) {
    const struct {
        const char* typed;
        const char* folder;
    } cases[] = {
        {"C:\\Apps\\Tarnix", "C:\\Apps\\Tarnix\\"},
        {"C:\\Apps\\Tarnix\\", "C:\\Apps\\Tarnix\\"},
        {"C:\\new\\nested\\folder\\TarnixFTP", "C:\\new\\nested\\folder\\TarnixFTP\\"},
        {"C:\\with blanks\\Tarnix FTP", "C:\\with blanks\\Tarnix FTP\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EngineRun run = RunEngine(c.typed);
        EXPECT_EQ(run.exitCode, 1u);
        EXPECT_EQ(run.message, "");
        ExpectProductFiles(c.folder);
        ExpectProductKey(std::string(c.folder) + "Uninstall.exe");
    }
}

TEST(Engine, LeavesTheSystemFolderCurrentAndTheFolderWithItsBackslash) {
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    std::vector<std::string> report = Report("C:\\Apps\\Tarnix");
    EXPECT_EQ(lstrcmpiA(report[0].c_str(), system), 0) << report[0];
    EXPECT_EQ(report[1], "C:\\Apps\\Tarnix\\");
    EXPECT_EQ(report[2], "4");  // Wine's default, an NT-family system
}

// The engine applies the folder rules itself, whoever calls it: a folder
// they refuse gets its message and nothing at all is written.
TEST(Engine, RefusedFolderWritesNothing) {
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    const struct {
        std::string folder;
        std::string message;
    } cases[] = {
        {"", "Please type the folder to install TarnixFTP into, for example C:\\Program Files\\TarnixFTP."},
        {"Tarnix", "\"Tarnix\" is not a full path."},
        {"C:\\", "TarnixFTP cannot be installed into the root of a drive."},
        {std::string(system) + "\\Tarnix", "TarnixFTP cannot be installed into the Windows folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EngineRun run = RunEngine(c.folder);
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_EQ(run.message.compare(0, c.message.size(), c.message), 0) << run.message;
        EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, "Software\\Quenmoor"));
        EXPECT_FALSE(FileExists(std::string(system, 3) + "Uninstall.exe"));
        EXPECT_FALSE(FileExists(std::string(system) + "\\Tarnix\\Uninstall.exe"));
    }
}

TEST(Engine, ProgramInUseFailsAloneAndTheRestIsWritten) {
    const std::string folder = "C:\\Program Files\\TarnixFTP\\";
    ASSERT_EQ(RunEngine(folder).exitCode, 1u);
    for (const char* name : kFileNames) WriteTextFile(folder + name, "stale");
    ASSERT_TRUE(WriteRegistryValue(HKEY_CURRENT_USER, kProductKey, "Versions", REG_BINARY, {9}));

    // A running copy of the product holds its file open without sharing.
    HANDLE running = CreateFileA((folder + "TarnixFTP.exe").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(running, INVALID_HANDLE_VALUE);
    EngineRun run = RunEngine(folder);
    CloseHandle(running);

    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.message, std::string(kFailure) + "\n\n" + folder + "TarnixFTP.exe\n" +
                               SystemMessageFor(ERROR_SHARING_VIOLATION));
    for (int i : {0, 2, 3, 4}) EXPECT_TRUE(ReadFileBytes(folder + kFileNames[i]) == Expected(i)) << kFileNames[i];
    EXPECT_EQ(ReadFileBytes(folder + "TarnixFTP.exe"), TextBytes("stale"));
    ExpectProductKey(folder + "Uninstall.exe");
}

TEST(Engine, InstallingAgainTruncatesAndOverwrites) {
    const std::string folder = "C:\\Program Files\\TarnixFTP\\";
    CreateDirectoryA("C:\\Program Files\\TarnixFTP", nullptr);
    const std::string longer(600000, 'x');
    for (const char* name : kFileNames) WriteTextFile(folder + name, longer);
    WriteRegistryValue(HKEY_CURRENT_USER, kProductKey, "DisplayName", REG_SZ, TextBytes("An older and longer name"));
    WriteRegistryValue(HKEY_CURRENT_USER, kProductKey, "UninstallString", REG_SZ, TextBytes("D:\\Old\\Uninstall.exe"));
    WriteRegistryValue(HKEY_CURRENT_USER, kProductKey, "Versions", REG_BINARY, Bytes(32, 0xAA));

    EXPECT_EQ(RunEngine(folder).exitCode, 1u);
    ExpectProductFiles(folder);
    ExpectProductKey(folder + "Uninstall.exe");
}

TEST(Engine, ShortPayloadInstallsNothing) {
    for (int elements : {2, 3, 4}) {
        SCOPED_TRACE(elements);
        EngineRun run = RunEngine("C:\\Short\\TarnixFTP\\", elements);
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_EQ(run.message, kFailure);
        EXPECT_FALSE(DirectoryExists("C:\\Short"));
        EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, kProductKey));
    }
}

TEST(Engine, Windows98CountsTheTerminatingNul) {
    // Wine reports the version configured for the program.
    ASSERT_TRUE(WriteRegistryValue(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\EngineHost.exe", "Version",
                                   REG_SZ, TextBytes(std::string("win98") + '\0')));
    EXPECT_EQ(Report("C:\\Program Files\\TarnixFTP\\")[2], "2");
    ExpectProductKey("C:\\Program Files\\TarnixFTP\\Uninstall.exe");
}

TEST(Engine, FullDiskCountsAsAFailedFile) {
    // The test bench maps drive T: to a small tmpfs when it can mount one.
    if (!DirectoryExists("T:\\")) GTEST_SKIP() << "no small drive T: (mounting needs root)";
    ULARGE_INTEGER freeBytes;
    ASSERT_TRUE(GetDiskFreeSpaceExA("T:\\", &freeBytes, nullptr, nullptr));
    // Leave room for less than the uninstaller.
    ASSERT_TRUE(WriteFileBytes("T:\\filler.bin", Bytes(freeBytes.QuadPart - 8192, 0)));

    EngineRun run = RunEngine("T:\\TarnixFTP\\");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.message, std::string(kFailure) + "\n\nT:\\TarnixFTP\\Uninstall.exe\n" +
                               SystemMessageFor(ERROR_DISK_FULL));
    EXPECT_LT(ReadFileBytes("T:\\TarnixFTP\\Uninstall.exe").size(), Expected(0).size());
    ExpectProductKey("T:\\TarnixFTP\\Uninstall.exe");
}
}  // namespace
