// The whole uninstall under Wine: "Uninstall.exe" as the engine wrote it,
// the confirmation, the removal, the hand-off to the temporary copy and the
// copy's cleanup, checked against the real file system and registry.
#include <gtest/gtest.h>

#include <string>

#include "tests/wine/driver/files.h"
#include "tests/wine/driver/installed_state.h"
#include "tests/wine/driver/process.h"
#include "tests/wine/driver/registry.h"
#include "tests/wine/driver/test_environment.h"
#include "tests/wine/driver/uninstaller.h"
#include "tests/wine/driver/windows.h"

namespace {
const char kProductKey[] = "Software\\Quenmoor\\Tarnix FTP";
const char kMachineEntry[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TarnixFTP";
const char kOtherMachineEntry[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\OtherApp";
const char* const kProductFiles[] = {"Uninstall.exe", "TarnixFTP.exe", "EULA.txt",     "VO3Zevade.htm",
                                     "VO3Zevade.txt", "SiteList.txs",  "WhatsNew.htm", "WhatsNew.txt"};

struct UninstallRun {
    std::string error;        // text of "ERROR", when shown
    std::string refusal;      // text of the uninstaller's own message ("Uninstall"), when shown
    std::string done;         // text of "Done!", when shown
    DWORD exitCode = 0xDEAD;  // the uninstaller's
};

// Starts the uninstaller, answers the confirmation (whose text the driver
// checks) and presses OK on what follows; returns once every process of
// the uninstall has ended.
UninstallRun RunUninstaller(const std::string& uninstaller, const std::string& currentFolder, int answer = IDYES) {
    UninstallRun run;
    UninstallerRun uninstall;
    uninstall.StartToConfirmation(uninstaller, currentFolder);
    if (::testing::Test::HasFatalFailure()) return run;
    UninstallOutcome outcome;
    if (answer == IDYES) uninstall.ConfirmAndFollow(PressOk, &outcome);
    else uninstall.Decline(&outcome);
    for (const SeenBox& box : outcome.boxes) {
        if (box.facts.caption == "ERROR") run.error = box.facts.text;
        if (box.facts.caption == "Uninstall") run.refusal = box.facts.text;
    }
    run.done = outcome.done;
    run.exitCode = outcome.exitCode;
    return run;
}

void LayOutBystanders(const InstalledState& state) {
    WriteTextFile(state.desktopFolder + "\\Other.lnk", "someone else's");
    CreateDirectoryA((state.programsFolder + "\\Other").c_str(), nullptr);
    WriteTextFile(state.programsFolder + "\\Other\\Other.lnk", "someone else's");
    CreateRegistryKey(HKEY_LOCAL_MACHINE, kOtherMachineEntry);
    CreateRegistryKey(HKEY_CURRENT_USER, "Software\\Quenmoor\\Other Product");
}

void ExpectBystandersUntouched(const InstalledState& state) {
    EXPECT_TRUE(FileExists(state.desktopFolder + "\\Other.lnk"));
    EXPECT_TRUE(FileExists(state.programsFolder + "\\Other\\Other.lnk"));
    EXPECT_TRUE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kOtherMachineEntry));
    EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, "Software\\Quenmoor\\Other Product"));
}

void ExpectNothingRemoved(const InstalledState& state) {
    for (const char* name : kProductFiles) EXPECT_TRUE(FileExists(state.installFolder + name)) << name;
    EXPECT_TRUE(FileExists(state.installFolder + "Cache\\index.tfc"));
    EXPECT_TRUE(FileExists(state.desktopFolder + "\\TarnixFTP.lnk"));
    EXPECT_TRUE(FileExists(state.programsFolder + "\\TarnixFTP\\Uninstall.lnk"));
    EXPECT_TRUE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kMachineEntry));
    EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, kProductKey));
    EXPECT_EQ(AdRuntimeCalls(), "");
}


bool TemporaryCopiesGone(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "Del*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return true;
    FindClose(search);
    return false;
}

TEST(Uninstall, RemovesTheInstallationAndKeepsWhatItDoesNotOwn) {
    InstalledState state = LayOutInstallation();
    LayOutBystanders(state);

    UninstallRun run = RunUninstaller(state.uninstaller, state.installFolder);
    EXPECT_EQ(run.done, "Done uninstalling Tarnix FTP.");
    EXPECT_EQ(run.exitCode, 0u);

    for (const char* name : kProductFiles) EXPECT_FALSE(FileExists(state.installFolder + name)) << name;
    EXPECT_FALSE(FileExists(state.installFolder + "Cache\\index.tfc"));
    EXPECT_FALSE(FileExists(state.installFolder + "Cache\\ftp.example.org.tfc"));
    // Not the uninstaller's: they stay, and so do the folders holding them.
    EXPECT_TRUE(FileExists(state.installFolder + "Cache\\keep.dat"));
    EXPECT_TRUE(FileExists(state.installFolder + "my notes.txt"));

    EXPECT_FALSE(FileExists(state.desktopFolder + "\\TarnixFTP.lnk"));
    EXPECT_FALSE(DirectoryExists(state.programsFolder + "\\TarnixFTP"));
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kMachineEntry));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, kProductKey));
    EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, "Software\\Quenmoor"));
    ExpectBystandersUntouched(state);

    EXPECT_TRUE(WaitUntil([] { return AdRuntimeCalls().find("-uninstall -sid=749") != std::string::npos; }, 10000))
        << AdRuntimeCalls();
}

TEST(Uninstall, AFullUninstallLeavesNoFolderAndNoTemporaryCopy) {
    InstalledStateOptions options;
    options.userFileInFolder = false;
    options.otherCacheFile = false;
    InstalledState state = LayOutInstallation(options);

    UninstallRun run = RunUninstaller(state.uninstaller, state.installFolder);
    EXPECT_EQ(run.done, "Done uninstalling Tarnix FTP.");
    EXPECT_FALSE(DirectoryExists(state.installFolder));
    EXPECT_TRUE(DirectoryExists("C:\\Program Files"));
    EXPECT_TRUE(WaitUntil([] { return TemporaryCopiesGone(TemporaryFolder()); }, 20000))
        << "the temporary copy of the uninstaller is still in " << TemporaryFolder();
}

TEST(Uninstall, AnsweringNoChangesNothing) {
    InstalledState state = LayOutInstallation();
    UninstallRun run = RunUninstaller(state.uninstaller, state.installFolder, IDNO);
    EXPECT_EQ(run.done, "");
    EXPECT_EQ(run.exitCode, 1u);
    ExpectNothingRemoved(state);
    EXPECT_TRUE(TemporaryCopiesGone(TemporaryFolder()));
}

TEST(Uninstall, WithoutARecordNothingChanges) {
    InstalledState state = LayOutInstallation();
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kProductKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    RegDeleteValueA(key, "Install");
    RegCloseKey(key);

    UninstallRun run = RunUninstaller(state.uninstaller, state.installFolder);
    EXPECT_EQ(run.error, "Couldn't open registry settings");
    EXPECT_EQ(run.done, "");
    EXPECT_EQ(run.exitCode, 1u);
    ExpectNothingRemoved(state);
    EXPECT_TRUE(TemporaryCopiesGone(TemporaryFolder())) << "a cleanup copy was started";
}

TEST(Uninstall, WithoutAProductKeyNothingChanges) {
    InstalledState state = LayOutInstallation();
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Quenmoor\\Tarnix FTP\\Sites\\One");
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Quenmoor\\Tarnix FTP\\Sites");
    ASSERT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, kProductKey), ERROR_SUCCESS);

    UninstallRun run = RunUninstaller(state.uninstaller, state.installFolder);
    EXPECT_EQ(run.error, "Couldn't open registry settings");
    EXPECT_EQ(run.exitCode, 1u);
    for (const char* name : kProductFiles) EXPECT_TRUE(FileExists(state.installFolder + name)) << name;
    EXPECT_TRUE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kMachineEntry));
}

// A record padded to a given size with a long, never-existing Programs folder.
std::string RecordOfSize(const std::string& folder, size_t size) {
    return ComposeRecord(folder, "", "C:\\" + std::string(size - folder.size() - 6, 'p'));
}

TEST(Uninstall, RecordOf780BytesIsAcceptedAndOf781Refused) {
    InstalledStateOptions options;
    options.userFileInFolder = false;
    options.otherCacheFile = false;
    InstalledState state = LayOutInstallation(options);

    WriteInstallRecord(RecordOfSize(state.installFolder, 781));
    UninstallRun refused = RunUninstaller(state.uninstaller, state.installFolder);
    EXPECT_EQ(refused.error, "Couldn't open registry settings");
    EXPECT_EQ(refused.exitCode, 1u);
    EXPECT_TRUE(FileExists(state.installFolder + "TarnixFTP.exe"));

    WriteInstallRecord(RecordOfSize(state.installFolder, 780));
    UninstallRun accepted = RunUninstaller(state.uninstaller, state.installFolder);
    EXPECT_EQ(accepted.done, "Done uninstalling Tarnix FTP.");
    EXPECT_EQ(accepted.exitCode, 0u);
    // The cleanup copy takes the same record, so the folder goes too.
    EXPECT_FALSE(DirectoryExists(state.installFolder));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, kProductKey));
}

// An uninstaller kept outside the recorded installation is not that
// installation's, even when the recorded folder is gone: it names both
// folders and changes nothing, so the record stays for the real one.
TEST(Uninstall, InstallationFolderThatNoLongerExists) {
    InstalledState state = LayOutInstallation();
    std::string elsewhere = MakeScratchDirectory("kept uninstaller");
    ASSERT_TRUE(CopyFileA(state.uninstaller.c_str(), (elsewhere + "Uninstall.exe").c_str(), FALSE));
    const std::string gone = "C:\\Gone\\TarnixFTP\\";
    WriteInstallRecord(ComposeRecord(gone, "", ""));
    RegistryValue record = ReadRegistryValue(HKEY_CURRENT_USER, kProductKey, "Install");

    UninstallRun run = RunUninstaller(elsewhere + "Uninstall.exe", elsewhere);
    EXPECT_EQ(run.refusal,
              "This uninstaller is in\n\n" + elsewhere + "\n\nbut TarnixFTP is installed in\n\n" + gone +
                  "\n\nNothing was changed. To uninstall TarnixFTP, run the Uninstall.exe in that folder.");
    EXPECT_EQ(run.done, "");
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_TRUE(FileExists(elsewhere + "Uninstall.exe"));
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, kProductKey, "Install").bytes, record.bytes);
    ExpectNothingRemoved(state);
    EXPECT_TRUE(TemporaryCopiesGone(TemporaryFolder())) << "a cleanup copy was started";
}

TEST(Uninstall, TemporaryFolderWithABlank) {
    InstalledStateOptions options;
    options.userFileInFolder = false;
    options.otherCacheFile = false;
    InstalledState state = LayOutInstallation(options);
    std::string temp = MakeScratchDirectory("temp with blanks");
    SetEnvironmentVariableA("TMP", temp.c_str());
    SetEnvironmentVariableA("TEMP", temp.c_str());

    UninstallRun run = RunUninstaller(state.uninstaller, state.installFolder);
    EXPECT_EQ(run.done, "Done uninstalling Tarnix FTP.");
    EXPECT_FALSE(DirectoryExists(state.installFolder));
    EXPECT_TRUE(WaitUntil([&] { return TemporaryCopiesGone(temp); }, 20000));
}

TEST(Uninstall, ShortcutChoices) {
    const struct {
        const char* name;
        bool desktop;
        bool group;
    } cases[] = {{"neither shortcut", false, false}, {"only the start-menu group", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstalledStateOptions options;
        options.desktopShortcut = c.desktop;
        options.programsGroup = c.group;
        InstalledState state = LayOutInstallation(options);
        // A desktop shortcut the record does not name is not the uninstaller's.
        if (!c.desktop) WriteTextFile(state.desktopFolder + "\\TarnixFTP.lnk", "not recorded");

        UninstallRun run = RunUninstaller(state.uninstaller, state.installFolder);
        EXPECT_EQ(run.done, "Done uninstalling Tarnix FTP.");
        EXPECT_TRUE(FileExists(state.desktopFolder + "\\TarnixFTP.lnk"));
        EXPECT_FALSE(DirectoryExists(state.programsFolder + "\\TarnixFTP"));
        DeleteFileA((state.desktopFolder + "\\TarnixFTP.lnk").c_str());
    }
}

// Handle 0 is no uninstaller to wait for: the run ends with exit code 1 and
// shows nothing (a message box would keep it from ending).
TEST(Cleanup, AStrayCommandLineDeletesNoArbitraryFile) {
    InstalledState state = LayOutInstallation();
    std::string folder = MakeScratchDirectory("stray");
    WriteTextFile(folder + "precious.txt", "keep me");
    std::string setup = CopyInto(BuildFile("Setup.exe"), folder, "Setup.exe");

    StartedProcess started = StartProgram("\"" + setup + "\" 0 \"" + folder + "precious.txt\"", folder);
    ASSERT_NE(started.process, nullptr);
    DWORD exitCode = 0xDEAD;
    EXPECT_TRUE(WaitForProcessEnd(started, 30000, &exitCode));
    EXPECT_EQ(exitCode, 1u);
    EndProcess(started);

    EXPECT_TRUE(FileExists(folder + "precious.txt"));
    EXPECT_TRUE(FileExists(state.uninstaller));
    EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, kProductKey));
}
}  // namespace
