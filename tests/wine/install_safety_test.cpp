// The installer never puts the user's files at risk, seen through the real
// Setup.exe: folders the rules refuse (nothing written, the wizard stays on
// its page), a folder that holds someone else's files (asked first), an
// installation stopped from outside (its own uninstaller removes it, an
// earlier installation elsewhere stays whole), one installer at a time.
#include <gtest/gtest.h>
#include <windows.h>

#include <prsht.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "tests/wine/driver/files.h"
#include "tests/wine/driver/installed_state.h"
#include "tests/wine/driver/message_box.h"
#include "tests/wine/driver/process.h"
#include "tests/wine/driver/registry.h"
#include "tests/wine/driver/screenshot.h"
#include "tests/wine/driver/setup_wizard.h"
#include "tests/wine/driver/test_environment.h"
#include "tests/wine/driver/uninstaller.h"
#include "tests/wine/driver/windows.h"
#include "tests/wine/driver/wizard.h"

namespace {
const char kMakerKey[] = "Software\\Quenmoor";
const char kProductKey[] = "Software\\Quenmoor\\Tarnix FTP";
const char kMachineEntry[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TarnixFTP";
const char* const kProductFiles[] = {"Uninstall.exe", "TarnixFTP.exe", "VO3Zevade.txt", "EULA.txt", "WhatsNew.htm"};



std::string FileText(const std::string& path) {
    std::vector<unsigned char> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// A message box of the installer whose text begins with start, or null.
HWND WaitForBoxStartingWith(const std::string& start, DWORD processId) {
    return WaitForTopLevelWhere(
        [&](HWND window) {
            return WindowClassName(window) == "#32770" && MessageBoxText(window).compare(0, start.size(), start) == 0;
        },
        processId, kTimeoutMs);
}

// Nothing of the product anywhere: no key, no entry, no default folder.
void ExpectNothingWritten() {
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, kMakerKey));
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kMachineEntry));
    EXPECT_FALSE(DirectoryExists("C:\\Program Files\\TarnixFTP"));
}

TEST(InstallSafety, RefusedFoldersKeepTheOptionsPageAndWriteNothing) {
    ASSERT_TRUE(WriteTextFile("C:\\afile", "a file, not a folder"));
    const std::string tooLong = "C:\\" + std::string(200, 'x');
    const struct {
        std::string typed;
        std::string says;  // how the message begins
        std::string notCreated;
    } cases[] = {
        {"", "Please type the folder to install TarnixFTP into, for example C:\\Program Files\\TarnixFTP.", ""},
        // Relative to the System folder, where the engine works, or above it.
        {"foo", "\"foo\" is not a full path.\n\nPlease type a full path that begins with a drive letter",
         SystemFolder() + "foo"},
        {"..\\x", "\"..\\x\" is not a full path.", WindowsFolder() + "x"},
        {"C:\\", "TarnixFTP cannot be installed into the root of a drive.\n\nPlease type a folder on it, for "
                 "example C:\\TarnixFTP.",
         "C:\\Uninstall.exe"},
        {WindowsFolder() + "TarnixFTP", "TarnixFTP cannot be installed into the Windows folder",
         WindowsFolder() + "TarnixFTP"},
        {SystemFolder() + "TarnixFTP", "TarnixFTP cannot be installed into the Windows folder",
         SystemFolder() + "TarnixFTP"},
        {"Q:\\TarnixFTP", "Q: is not a drive of this computer.", ""},
        {tooLong, "The folder name is too long", tooLong},
        {"C:\\afile", "C:\\afile is a file, not a folder.", ""},
        {"C:\\a|b", "\"C:\\a|b\" is not a valid folder name", ""},
    };
    Wizard wizard;
    ASSERT_NO_FATAL_FAILURE(wizard.OpenOptionsWithoutAdvertising());
    bool shotTaken = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_NO_FATAL_FAILURE(TypeInto(wizard.Page(), kFolderField, c.typed));
        wizard.Press(PSBTN_FINISH);
        HWND box = WaitForBoxStartingWith(c.says, wizard.Process().id);
        ASSERT_NE(box, nullptr) << "no refusal";
        MessageBoxFacts facts = ReadMessageBox(box);
        EXPECT_EQ(facts.caption, "Setup");
        ASSERT_EQ(facts.buttons.size(), 1u);
        EXPECT_EQ(facts.buttons[0].text, "OK");
        // Modal over the wizard, which waits on its page.
        EXPECT_EQ(GetWindow(box, GW_OWNER), wizard.Sheet());
        if (!shotTaken) shotTaken = SaveScreenshot("install-folder-refused");
        SendCommand(box, IDOK);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, kTimeoutMs));

        ASSERT_TRUE(WaitForWizardPage(wizard.Sheet(), "Install files", kTimeoutMs)) << "the wizard left its page";
        EXPECT_TRUE(WaitForSheetButtonEnabled(wizard.Sheet(), kWizardFinish, 5000));
        if (!c.notCreated.empty()) EXPECT_FALSE(FileExists(c.notCreated)) << c.notCreated;
        ExpectNothingWritten();
    }
    EXPECT_EQ(FileText("C:\\afile"), "a file, not a folder");

    // Cancel on the options page ends the run with nothing written either.
    wizard.Press(PSBTN_CANCEL);
    DWORD exitCode = 0xDEAD;
    ASSERT_TRUE(wizard.WaitForEnd(&exitCode));
    EXPECT_EQ(exitCode, 0u);
    ExpectNothingWritten();
}

// The question for a folder that holds files, answered as given; true when
// it was asked.
bool AnswerFilesQuestion(Wizard& wizard, const std::string& folder, int answer) {
    HWND box = WaitForBoxStartingWith(folder + " already holds files.", wizard.Process().id);
    if (!box) return false;
    MessageBoxFacts facts = ReadMessageBox(box);
    EXPECT_EQ(facts.caption, "Setup");
    EXPECT_EQ(facts.text, folder +
                              " already holds files.\n\nTarnixFTP's files will replace files of the same names there, "
                              "and uninstalling TarnixFTP later will remove them.\n\nInstall TarnixFTP into this "
                              "folder anyway?");
    EXPECT_EQ(facts.icon, BoxIcon::Warning);
    EXPECT_EQ(facts.buttons.size(), 2u);
    EXPECT_EQ(GetWindow(box, GW_OWNER), wizard.Sheet());
    SendCommand(box, answer);
    return true;
}

TEST(InstallSafety, AFolderHoldingSomeoneElsesFilesIsUsedOnlyWhenTheUserAgrees) {
    const std::string mine = "C:\\Mine";
    CreateDirectoryA(mine.c_str(), nullptr);
    ASSERT_TRUE(WriteTextFile(mine + "\\EULA.txt", "my own licence"));
    ASSERT_TRUE(WriteTextFile(mine + "\\notes.txt", "my notes"));

    Wizard wizard;
    ASSERT_NO_FATAL_FAILURE(wizard.OpenOptionsWithoutAdvertising());
    ASSERT_NO_FATAL_FAILURE(TypeInto(wizard.Page(), kFolderField, mine));
    wizard.Press(PSBTN_FINISH);
    ASSERT_TRUE(AnswerFilesQuestion(wizard, mine, IDNO)) << "not asked";
    SaveScreenshot("install-folder-holds-files");
    ASSERT_TRUE(WaitForWizardPage(wizard.Sheet(), "Install files", kTimeoutMs));
    EXPECT_TRUE(WaitForSheetButtonEnabled(wizard.Sheet(), kWizardFinish, 5000));
    EXPECT_EQ(FileText(mine + "\\EULA.txt"), "my own licence");
    EXPECT_FALSE(FileExists(mine + "\\Uninstall.exe"));
    ExpectNothingWritten();

    // Yes: installed there, as the question said.
    wizard.Press(PSBTN_FINISH);
    ASSERT_TRUE(AnswerFilesQuestion(wizard, mine, IDYES)) << "not asked again";
    HWND finish = WaitForWindow("Finished installation", "#32770", wizard.Process().id, kTimeoutMs);
    ASSERT_NE(finish, nullptr);
    ASSERT_NO_FATAL_FAILURE(SetFinishBoxes(finish, kNoBoxes));
    ASSERT_TRUE(PressButton(finish, IDOK));
    ASSERT_TRUE(wizard.WaitForEnd());
    EXPECT_EQ(ReadFileBytes(mine + "\\EULA.txt"), ReadFileBytes(SourceFile("sample\\EULA.txt")));
    EXPECT_EQ(FileText(mine + "\\notes.txt"), "my notes");
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, kProductKey, "Install").bytes,
              TextBytes(ComposeRecord(mine + "\\", "", "")));

    // An earlier installation of the product (its own Uninstall.exe) is
    // installed over without a question.
    Wizard again;
    ASSERT_NO_FATAL_FAILURE(again.OpenOptionsWithoutAdvertising());
    ASSERT_NO_FATAL_FAILURE(TypeInto(again.Page(), kFolderField, mine));
    ASSERT_NE(again.FinishToFinishDialog(), nullptr) << "asked about an earlier installation";
}

TEST(InstallSafety, SomeoneElsesUninstallExeIsNoEarlierInstallation) {
    const std::string other = "C:\\Other App";
    CreateDirectoryA(other.c_str(), nullptr);
    ASSERT_TRUE(WriteTextFile(other + "\\Uninstall.exe", "another program's uninstaller"));
    Wizard wizard;
    ASSERT_NO_FATAL_FAILURE(wizard.OpenOptionsWithoutAdvertising());
    ASSERT_NO_FATAL_FAILURE(TypeInto(wizard.Page(), kFolderField, other));
    wizard.Press(PSBTN_FINISH);
    ASSERT_TRUE(AnswerFilesQuestion(wizard, other, IDNO)) << "not asked";
    ASSERT_TRUE(WaitForWizardPage(wizard.Sheet(), "Install files", kTimeoutMs));
    EXPECT_EQ(FileText(other + "\\Uninstall.exe"), "another program's uninstaller");
}

TEST(InstallSafety, AnInstallationStoppedAfterItsFirstFileIsRemovedByItsOwnUninstaller) {
    InstalledStateOptions earlierOptions;
    earlierOptions.installFolder = "C:\\Earlier\\TarnixFTP\\";
    earlierOptions.desktopShortcut = false;
    earlierOptions.programsGroup = false;
    InstalledState earlier = LayOutInstallation(earlierOptions);
    std::vector<std::vector<unsigned char>> earlierFiles;
    for (const char* name : kProductFiles) earlierFiles.push_back(ReadFileBytes(earlier.installFolder + name));

    const std::string later = "C:\\Later\\TarnixFTP\\";
    const size_t uninstallerSize = ReadFileBytes(BuildFile("Setup.exe")).size();
    Wizard wizard;
    ASSERT_NO_FATAL_FAILURE(wizard.OpenOptionsWithoutAdvertising());
    ASSERT_NO_FATAL_FAILURE(TypeInto(wizard.Page(), kFolderField, later));
    wizard.Press(PSBTN_FINISH);
    // Stopped from outside as soon as its first file is whole.
    ASSERT_TRUE(WaitUntil([&] { return ReadFileBytes(later + "Uninstall.exe").size() == uninstallerSize; }, 60000));
    EndProcess(wizard.Process());

    // The record already names the new folder ...
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, kProductKey, "Install").bytes,
              TextBytes(ComposeRecord(later, "", "")));
    // ... so its own uninstaller removes what was written there.
    UninstallOutcome outcome;
    ASSERT_NO_FATAL_FAILURE(RunUninstaller(later + "Uninstall.exe", "", &outcome));
    EXPECT_EQ(outcome.done, "Done uninstalling Tarnix FTP.");
    EXPECT_FALSE(DirectoryExists(later));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, kProductKey));

    // The earlier installation elsewhere is whole.
    for (size_t i = 0; i < earlierFiles.size(); ++i)
        EXPECT_EQ(ReadFileBytes(earlier.installFolder + kProductFiles[i]), earlierFiles[i]) << kProductFiles[i];
    EXPECT_TRUE(FileExists(earlier.installFolder + "Cache\\index.tfc"));
}

TEST(InstallSafety, ASecondInstallerEndsWithTheMessageAndTheFirstCarriesOn) {
    Wizard first;
    ASSERT_NO_FATAL_FAILURE(first.Start());
    const struct {
        const char* name;
        std::string program;
        std::string caption;
    } cases[] = {
        {"a second installer", BuildFile("dist\\Setup.exe"), "Setup"},
        {"an uninstaller", BuildFile("Setup.exe"), "Setup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartedProcess second = StartProgram("\"" + c.program + "\"");
        HWND box = WaitForMessageBox(c.caption, second.id, kTimeoutMs);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(MessageBoxText(box), "TarnixFTP Setup is already running.");
        EXPECT_EQ(WaitForMessageBox("Are you sure?", second.id, 0), nullptr);
        SendCommand(box, IDOK);
        DWORD exitCode = 0xDEAD;
        EXPECT_TRUE(WaitForProcessEnd(second, kTimeoutMs, &exitCode));
        EXPECT_EQ(exitCode, 1u);
        EndProcess(second);
    }
    // The first still runs its wizard and installs.
    ASSERT_NO_FATAL_FAILURE(first.GoToOptionsPage());
    ASSERT_NO_FATAL_FAILURE(SetCheck(first.Page(), kAdFreeRadio, true));
    ASSERT_NO_FATAL_FAILURE(first.FinishWithBoxes(kNoBoxes));
    ASSERT_TRUE(first.WaitForEnd());
    EXPECT_TRUE(FileExists("C:\\Program Files\\TarnixFTP\\TarnixFTP.exe"));
}
// Installing again into the same folder and leaving the finish dialog with
// Esc keeps the shortcuts the earlier installation recorded: its record
// still names them, and the uninstaller removes them.
TEST(InstallSafety, InstallingAgainKeepsTheRecordedShortcutsUntilTheFinishDialogSaysOtherwise) {
    const std::string desktop = ShellFolder(CSIDL_DESKTOPDIRECTORY), programs = ShellFolder(CSIDL_PROGRAMS);
    {
        Wizard first;
        ASSERT_NO_FATAL_FAILURE(first.OpenOptionsWithoutAdvertising());
        ASSERT_NO_FATAL_FAILURE(first.FinishWithBoxes(kAllButRun));
        ASSERT_TRUE(first.WaitForEnd());
    }
    const std::vector<unsigned char> record = TextBytes(ComposeRecord("C:\\Program Files\\TarnixFTP\\", desktop, programs));
    ASSERT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, kProductKey, "Install").bytes, record);

    Wizard again;
    ASSERT_NO_FATAL_FAILURE(again.OpenOptionsWithoutAdvertising());
    HWND finish = again.FinishToFinishDialog();
    ASSERT_NE(finish, nullptr);
    PressKey(finish, VK_ESCAPE);
    ASSERT_TRUE(again.WaitForEnd());
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, kProductKey, "Install").bytes, record);

    UninstallOutcome outcome;
    ASSERT_NO_FATAL_FAILURE(RunUninstaller("C:\\Program Files\\TarnixFTP\\Uninstall.exe", "", &outcome));
    EXPECT_EQ(outcome.done, "Done uninstalling Tarnix FTP.");
    EXPECT_FALSE(FileExists(desktop + "\\TarnixFTP.lnk"));
    EXPECT_FALSE(DirectoryExists(programs + "\\TarnixFTP"));
}

// A shortcut that cannot be written (a folder has its name) is said after
// OK: the installation stands, and nobody is told of a shortcut that is not
// there.
TEST(InstallSafety, AShortcutThatCannotBeWrittenIsSaid) {
    const std::string link = ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\TarnixFTP.lnk";
    ASSERT_TRUE(CreateDirectoryA(link.c_str(), nullptr));
    Wizard wizard;
    ASSERT_NO_FATAL_FAILURE(wizard.OpenOptionsWithoutAdvertising());
    ASSERT_NO_FATAL_FAILURE(wizard.FinishWithBoxes(kAllButRun));
    const std::string says = "TarnixFTP is installed, but this could not be written:\n\n" + link + "\n";
    HWND box = WaitForBoxStartingWith(says, wizard.Process().id);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ReadMessageBox(box).caption, "Setup");
    SendCommand(box, IDOK);
    ASSERT_TRUE(wizard.WaitForEnd());
    EXPECT_TRUE(FileExists("C:\\Program Files\\TarnixFTP\\TarnixFTP.exe"));
    EXPECT_TRUE(DirectoryExists(link));
}
}  // namespace
