// Installing through the real sample installer under Wine, as a user does
// it: the options page (folder, Browse, the advertising choice, Back and
// forward), the engine's failure message, the finish dialog's four boxes,
// and what ends up on disk, in the shell links and in the registry. The
// round trip ends with the uninstaller started from its start-menu link.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <prsht.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

#include "install/shortcut.h"
#include "tests/wine/driver/files.h"
#include "tests/wine/driver/installed_state.h"
#include "tests/wine/driver/message_box.h"
#include "tests/wine/driver/process.h"
#include "tests/wine/driver/registry.h"
#include "tests/wine/driver/screenshot.h"
#include "tests/wine/driver/setup_wizard.h"
#include "tests/wine/driver/test_environment.h"
#include "tests/wine/driver/windows.h"
#include "tests/wine/driver/wizard.h"

namespace {
const char kProductKey[] = "Software\\Quenmoor\\Tarnix FTP";
const char kMakerKey[] = "Software\\Quenmoor";
const char kDefaultFolder[] = "C:\\Program Files\\TarnixFTP\\";
const char kFailureText[] =
    "TarnixFTP was not sucessfully installed, please make sure that TarnixFTP is not running and try again.";

std::string DesktopFolder() { return ShellFolder(CSIDL_DESKTOPDIRECTORY); }
std::string ProgramsFolder() { return ShellFolder(CSIDL_PROGRAMS); }
std::string GroupFolder() { return ProgramsFolder() + "\\TarnixFTP"; }
std::string DesktopLink() { return DesktopFolder() + "\\TarnixFTP.lnk"; }

std::string SystemFile(const std::string& name) {
    char folder[MAX_PATH];
    GetSystemDirectoryA(folder, MAX_PATH);
    return std::string(folder) + "\\" + name;
}

std::string TemporaryFile(const std::string& name) {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

std::string FileText(const std::string& path) {
    std::vector<unsigned char> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// The stand-in product appends one line per start here.
std::string ProductStarts() { return FileText(TemporaryFile("TarnixFTP-starts.txt")); }

// The whole installation with the choice "without": the folder typed when
// one is given (the default kept otherwise), the boxes set, OK.
void InstallThroughWizard(const std::string* typedFolder, const FinishBoxes& boxes) {
    Wizard wizard;
    ASSERT_NO_FATAL_FAILURE(wizard.OpenOptionsWithoutAdvertising());
    if (typedFolder) ASSERT_NO_FATAL_FAILURE(TypeInto(wizard.Page(), kFolderField, *typedFolder));
    ASSERT_NO_FATAL_FAILURE(wizard.FinishWithBoxes(boxes));
    ASSERT_TRUE(wizard.WaitForEnd()) << "the installer did not end after OK";
}

// Ends the stand-in product that the finish dialog started, once it has
// recorded its start.
void CloseStartedProduct() {
    ASSERT_TRUE(WaitUntil([] { return !ProductStarts().empty(); }, kTimeoutMs)) << "the product did not start";
    HWND product = WaitForWindow("TarnixFTP", "TarnixFTPStandIn", 0, kTimeoutMs);
    ASSERT_NE(product, nullptr);
    PostMessageA(product, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitForWindowGone("TarnixFTP", 0, kTimeoutMs));
}

// --- What an installation left ---------------------------------------------

struct LinkFacts {
    bool loaded = false;
    std::string target;
    std::string description;
    std::string workingDirectory;
};

// A link file as the shell reads it. COM must be initialised.
LinkFacts ReadLink(const std::string& path) {
    LinkFacts facts;
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link))))
        return facts;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        WCHAR widePath[MAX_PATH];
        MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, widePath, MAX_PATH);
        if (SUCCEEDED(file->Load(widePath, STGM_READ))) {
            char text[MAX_PATH * 2] = {};
            facts.loaded = true;
            link->GetPath(text, MAX_PATH, nullptr, 0);
            facts.target = text;
            text[0] = 0;
            link->GetDescription(text, MAX_PATH);
            facts.description = text;
            text[0] = 0;
            link->GetWorkingDirectory(text, MAX_PATH);
            facts.workingDirectory = text;
        }
        file->Release();
    }
    link->Release();
    return facts;
}

void ExpectLink(const std::string& path, const std::string& target, const std::string& description,
                const std::string& workingDirectory) {
    SCOPED_TRACE(path);
    LinkFacts link = ReadLink(path);
    ASSERT_TRUE(link.loaded);
    EXPECT_STREQ(link.target.c_str(), target.c_str());
    EXPECT_EQ(link.description, description);
    // The shell may store the folder with or without its trailing backslash.
    std::string expected = workingDirectory;
    if (link.workingDirectory.size() + 1 == expected.size()) expected.pop_back();
    EXPECT_EQ(link.workingDirectory, expected);
}

void ExpectValue(const std::string& name, DWORD type, const std::vector<BYTE>& bytes) {
    SCOPED_TRACE(name);
    RegistryValue value = ReadRegistryValue(HKEY_CURRENT_USER, kProductKey, name);
    ASSERT_TRUE(value.found);
    EXPECT_EQ(value.type, type);
    EXPECT_EQ(value.bytes, bytes);
}

std::vector<BYTE> RecordBytes(const std::string& folder, const std::string& desktop, const std::string& programs) {
    return TextBytes(ComposeRecord(folder, desktop, programs));
}

// A text value as the NT family stores it: the engine leaves the NUL out of
// the count on these systems, and the system stores it all the same.
std::vector<BYTE> StoredText(const std::string& text) { return TextBytes(text + '\0'); }

// The engine's three values, "Install" and "AutoUpdate": every value of the
// product key, and no other.
void ExpectProductKey(const std::string& folder, const std::vector<BYTE>& record, BYTE autoUpdate) {
    ExpectValue("DisplayName", REG_SZ, StoredText("Tarnix FTP"));
    ExpectValue("UninstallString", REG_SZ, StoredText(folder + "Uninstall.exe"));
    ExpectValue("Versions", REG_BINARY, {7, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    ExpectValue("Install", REG_BINARY, record);
    ExpectValue("AutoUpdate", REG_BINARY, {autoUpdate});
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kProductKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD values = 0, subkeys = 0;
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                     nullptr);
    RegCloseKey(key);
    EXPECT_EQ(values, 5u);
    EXPECT_EQ(subkeys, 0u);
}

void ExpectProductFiles(const std::string& folder) {
    const struct {
        const char* name;
        std::string source;
    } files[] = {
        {"TarnixFTP.exe", BuildFile("TarnixFTP.exe")},
        {"VO3Zevade.txt", SourceFile("sample\\VO3Zevade.txt")},
        {"EULA.txt", SourceFile("sample\\EULA.txt")},
        {"WhatsNew.htm", SourceFile("sample\\WhatsNew.htm")},
    };
    for (const auto& file : files) {
        bool found = false;
        EXPECT_EQ(ReadFileBytes(folder + file.name, &found), ReadFileBytes(file.source)) << file.name;
        EXPECT_TRUE(found) << folder << file.name;
    }
    EXPECT_TRUE(FileExists(folder + "Uninstall.exe"));
}

void ExpectDesktopLink(const std::string& folder) {
    ExpectLink(DesktopLink(), folder + "TarnixFTP.exe", "TarnixFTP Beta 6", folder);
}

void ExpectGroupLinks(const std::string& folder) {
    ExpectLink(GroupFolder() + "\\TarnixFTP.lnk", folder + "TarnixFTP.exe", "TarnixFTP Beta 6", folder);
    ExpectLink(GroupFolder() + "\\Uninstall.lnk", folder + "Uninstall.exe", "Uninstall TarnixFTP", folder);
}

// Removes what an earlier installation of the same test left in the shell
// and the registry, so that each case starts afresh.
void ForgetInstallation() {
    for (const char* name : {"Uninstall.exe", "TarnixFTP.exe", "VO3Zevade.txt", "EULA.txt", "WhatsNew.htm"})
        DeleteFileA((std::string(kDefaultFolder) + name).c_str());
    DeleteFileA((GroupFolder() + "\\Notes.txt").c_str());
    DeleteFileA(DesktopLink().c_str());
    DeleteFileA((GroupFolder() + "\\TarnixFTP.lnk").c_str());
    DeleteFileA((GroupFolder() + "\\Uninstall.lnk").c_str());
    RemoveDirectoryA(GroupFolder().c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, kProductKey);
    DeleteFileA(TemporaryFile("TarnixFTP-starts.txt").c_str());
}

// Shell links are read through COM in the test process.
class InstallWizard : public ::testing::Test {
protected:
    void SetUp() override { CoInitialize(nullptr); }
    void TearDown() override { CoUninitialize(); }
};

// --- The options page ------------------------------------------------------

TEST_F(InstallWizard, DefaultFolderWithEveryBoxTicked) {
    // An earlier installation's settings, which this one replaces before
    // the product starts and reads them.
    WriteRegistryValue(HKEY_CURRENT_USER, kProductKey, "AutoUpdate", REG_BINARY, {0x00});
    WriteInstallRecord(ComposeRecord("D:\\Old\\", "", ""));

    Wizard wizard;
    ASSERT_NO_FATAL_FAILURE(wizard.Start());
    ASSERT_NO_FATAL_FAILURE(wizard.GoToOptionsPage());
    HWND page = wizard.Page();
    EXPECT_EQ(WindowText(wizard.Sheet()), "Install files");
    EXPECT_EQ(ControlText(GetDlgItem(page, kFolderField)), kDefaultFolder);
    EXPECT_EQ(WindowClassName(GetDlgItem(page, kFolderField)), "RICHEDIT");
    EXPECT_EQ(ControlText(GetDlgItem(page, kBrowseButton)), "Browse");
    EXPECT_EQ(ControlText(GetDlgItem(page, kAdSupportedRadio)), "Advertising supported - Free, unlimited use");
    EXPECT_EQ(ControlText(GetDlgItem(page, kAdFreeRadio)), "No advertising - Install TarnixFTP alone");
    // The sample installer carries the runtime: the choice is offered, with
    // the runtime chosen at first.
    EXPECT_TRUE(IsEnabledAndVisible(page, kAdSupportedRadio));
    EXPECT_TRUE(IsChecked(page, kAdSupportedRadio));
    EXPECT_FALSE(IsChecked(page, kAdFreeRadio));
    EXPECT_TRUE(IsUsable(wizard.Sheet(), kWizardBack));
    EXPECT_TRUE(IsUsable(wizard.Sheet(), kWizardFinish));
    EXPECT_FALSE(IsUsable(wizard.Sheet(), kWizardNext));
    SaveScreenshot("install-options-page");

    ASSERT_NO_FATAL_FAILURE(SetCheck(page, kAdFreeRadio, true));
    EXPECT_FALSE(IsChecked(page, kAdSupportedRadio));
    HWND finish = wizard.FinishToFinishDialog();
    ASSERT_NE(finish, nullptr);
    // No licence dialog without the runtime.
    EXPECT_EQ(WaitForWindow("Aureate EULA", "", wizard.Process().id, 0), nullptr);
    EXPECT_EQ(GetWindow(finish, GW_OWNER), wizard.Sheet());
    EXPECT_EQ(MessageBoxText(finish), "The installation has completed sucessfully.");
    const struct {
        int id;
        const char* text;
    } boxes[] = {{kStartMenuBox, "Create a shortcut on the start menu"},
                 {kDesktopBox, "Create a shortcut on the desktop"},
                 {kRunBox, "Run TarnixFTP"},
                 {kUpdatesBox, "Check for updated version on program start"}};
    for (const auto& box : boxes) {
        EXPECT_EQ(ControlText(GetDlgItem(finish, box.id)), box.text);
        EXPECT_TRUE(IsChecked(finish, box.id)) << box.text;
    }
    std::vector<DialogButton> buttons = DialogButtons(finish);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0].text, "OK");
    EXPECT_TRUE(buttons[0].isDefault);
    SaveScreenshot("install-finish-dialog");

    ASSERT_TRUE(PressButton(finish, IDOK));
    ASSERT_NO_FATAL_FAILURE(CloseStartedProduct());
    ASSERT_TRUE(wizard.WaitForEnd());

    ExpectProductFiles(kDefaultFolder);
    const std::vector<BYTE> record = RecordBytes(kDefaultFolder, DesktopFolder(), ProgramsFolder());
    ExpectProductKey(kDefaultFolder, record, 0x01);
    ExpectDesktopLink(kDefaultFolder);
    ExpectGroupLinks(kDefaultFolder);
    // The product found this installation's settings when it started.
    // Started by the desktop shell: the installer runs elevated (Wine
    // reports every process so), and the product must not.
    EXPECT_EQ(ProductStarts(), "started in C:\\Program Files\\TarnixFTP; AutoUpdate 3 01; Install " +
                                   std::to_string(record.size()) + "; by explorer.exe\r\n");
}

TEST_F(InstallWizard, TypedFoldersGetTheirTrailingBackslash) {
    const struct {
        std::string typed;
        std::string folder;
    } cases[] = {
        {"C:\\Tarnix", "C:\\Tarnix\\"},
        {"C:\\My Programs\\Tarnix FTP 1.0", "C:\\My Programs\\Tarnix FTP 1.0\\"},
        {"C:\\New\\Deeper\\Still\\TarnixFTP\\", "C:\\New\\Deeper\\Still\\TarnixFTP\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ForgetInstallation();
        ASSERT_NO_FATAL_FAILURE(InstallThroughWizard(&c.typed, kAllButRun));
        ExpectProductFiles(c.folder);
        ExpectProductKey(c.folder, RecordBytes(c.folder, DesktopFolder(), ProgramsFolder()), 0x01);
        ExpectDesktopLink(c.folder);
        ExpectGroupLinks(c.folder);
        EXPECT_EQ(ProductStarts(), "");
    }
    EXPECT_FALSE(DirectoryExists(kDefaultFolder));
}

// The field is not checked: an empty folder keeps Finish enabled, and the
// engine makes it a lone backslash, the root of the System folder's drive.
// --- Browse: the shell's folder picker -------------------------------------

// The picker: a dialog of the installer's with the shell's folder tree.
HWND WaitForFolderPicker(DWORD processId) {
    return WaitForTopLevelWhere(
        [](HWND window) {
            return WindowClassName(window) == "#32770" && FindWindowExA(window, nullptr, WC_TREEVIEWA, nullptr);
        },
        processId, kTimeoutMs);
}

// Every static text of a dialog, joined by new lines.
std::string StaticTexts(HWND dialog) {
    std::string texts;
    for (const ChildControl& child : ChildControls(dialog))
        if (child.className == "Static" && !child.text.empty()) texts += child.text + "\n";
    return texts;
}

// A block of the installer's own memory, for the picker's messages whose
// parameter points to data: the picker reads and writes it in its process.
class RemoteBlock {
public:
    RemoteBlock(HANDLE process, size_t size)
        : m_process(process), m_address(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {}
    ~RemoteBlock() {
        if (m_address) VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE);
    }
    bool Allocated() const { return m_address != nullptr; }
    LPARAM At(size_t offset) const { return reinterpret_cast<LPARAM>(static_cast<char*>(m_address) + offset); }
    bool Write(size_t offset, const void* data, size_t size) {
        return WriteProcessMemory(m_process, reinterpret_cast<void*>(At(offset)), data, size, nullptr);
    }
    bool Read(size_t offset, void* data, size_t size) const {
        return ReadProcessMemory(m_process, reinterpret_cast<void*>(At(offset)), data, size, nullptr);
    }

private:
    HANDLE m_process;
    void* m_address;
};

// The picker's folder tree, walked as a user expands and clicks its items.
class PickerTree {
public:
    PickerTree(StartedProcess& setup, HWND picker)
        : m_tree(FindWindowExA(picker, nullptr, WC_TREEVIEWA, nullptr)),
          m_block(setup.process, sizeof(TVITEMA) + MAX_PATH) {}

    bool Usable() const { return m_tree && m_block.Allocated(); }
    HTREEITEM Root() const { return Next(TVGN_ROOT, nullptr); }

    // Expands parent and returns its child shown as name (or, for a drive
    // whose label varies, whose text holds name), or null.
    HTREEITEM Child(HTREEITEM parent, const std::string& name, bool partial = false) {
        SendWithDeadline(m_tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
        for (HTREEITEM child = Next(TVGN_CHILD, parent); child; child = Next(TVGN_NEXT, child)) {
            std::string text = Text(child);
            if (text == name || (partial && text.find(name) != std::string::npos)) return child;
        }
        return nullptr;
    }

    void Select(HTREEITEM item) { SendWithDeadline(m_tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)); }

private:
    HTREEITEM Next(UINT relation, HTREEITEM item) const {
        return reinterpret_cast<HTREEITEM>(
            SendWithDeadline(m_tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
    }

    std::string Text(HTREEITEM item) {
        TVITEMA request = {};
        request.mask = TVIF_TEXT;
        request.hItem = item;
        request.pszText = reinterpret_cast<char*>(m_block.At(sizeof(TVITEMA)));
        request.cchTextMax = MAX_PATH;
        char text[MAX_PATH] = {};
        if (!m_block.Write(0, &request, sizeof(request))) return text;
        SendWithDeadline(m_tree, TVM_GETITEMA, 0, m_block.At(0));
        m_block.Read(sizeof(TVITEMA), text, MAX_PATH - 1);
        return text;
    }

    HWND m_tree;
    RemoteBlock m_block;
};

// Opens the picker with Browse; null when it did not appear.
HWND OpenPicker(Wizard& wizard) {
    EXPECT_TRUE(PressButton(wizard.Page(), kBrowseButton));
    HWND picker = WaitForFolderPicker(wizard.Process().id);
    EXPECT_NE(picker, nullptr) << "no folder picker";
    return picker;
}

void ClosePicker(HWND picker, int button) {
    SendCommand(picker, button);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(picker); }, kTimeoutMs)) << "the picker stayed open";
}

// Browse, then C:\parent\child picked in the tree and confirmed. The
// shell's own walk (BFFM_SETSELECTION) stops at the drive under Wine, so
// the test walks the tree itself.
void PickFolderOnDriveC(Wizard& wizard, const char* parent, const char* child) {
    HWND picker = OpenPicker(wizard);
    ASSERT_NE(picker, nullptr);
    {
        PickerTree tree(wizard.Process(), picker);
        ASSERT_TRUE(tree.Usable());
        HTREEITEM computer = tree.Child(tree.Root(), "My Computer");
        ASSERT_NE(computer, nullptr);
        HTREEITEM drive = tree.Child(computer, "(C:)", true);
        ASSERT_NE(drive, nullptr);
        HTREEITEM parentItem = tree.Child(drive, parent);
        ASSERT_NE(parentItem, nullptr);
        HTREEITEM childItem = tree.Child(parentItem, child);
        ASSERT_NE(childItem, nullptr);
        tree.Select(childItem);
    }
    ASSERT_NO_FATAL_FAILURE(ClosePicker(picker, IDOK));
}

TEST_F(InstallWizard, BrowseConfirmedProposesTheProductsFolderInsideAndCancelledLeavesTheField) {
    CreateDirectoryA("C:\\Picked", nullptr);
    CreateDirectoryA("C:\\Picked\\Downloads Here", nullptr);
    CreateDirectoryA("C:\\Picked\\TarnixFTP", nullptr);
    Wizard wizard;
    ASSERT_NO_FATAL_FAILURE(wizard.OpenOptionsWithoutAdvertising());
    HWND field = GetDlgItem(wizard.Page(), kFolderField);

    // Cancelled: the field keeps its text.
    HWND picker = OpenPicker(wizard);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(GetWindow(picker, GW_OWNER), wizard.Sheet());
    EXPECT_NE(StaticTexts(picker).find("Pick a default download directory"), std::string::npos)
        << StaticTexts(picker);
    SaveScreenshot("install-folder-picker");
    ASSERT_NO_FATAL_FAILURE(ClosePicker(picker, IDCANCEL));
    EXPECT_EQ(ControlText(field), kDefaultFolder);

    // Confirmed on an item that is no file-system folder: nothing changes.
    picker = OpenPicker(wizard);
    ASSERT_NE(picker, nullptr);
    {
        PickerTree tree(wizard.Process(), picker);
        ASSERT_TRUE(tree.Usable());
        HTREEITEM computer = tree.Child(tree.Root(), "My Computer");
        ASSERT_NE(computer, nullptr);
        tree.Select(computer);
    }
    ASSERT_NO_FATAL_FAILURE(ClosePicker(picker, IDOK));
    EXPECT_EQ(ControlText(field), kDefaultFolder);

    // Confirmed on a folder: the product's own folder inside it, so that
    // the picked folder's own files are never the installation's.
    ASSERT_NO_FATAL_FAILURE(PickFolderOnDriveC(wizard, "Picked", "Downloads Here"));
    ASSERT_TRUE(WaitUntil([&] { return ControlText(field) == "C:\\Picked\\Downloads Here\\TarnixFTP"; }, 5000))
        << ControlText(field);

    // Confirmed on a folder that already is the product's: taken as it is.
    ASSERT_NO_FATAL_FAILURE(PickFolderOnDriveC(wizard, "Picked", "TarnixFTP"));
    ASSERT_TRUE(WaitUntil([&] { return ControlText(field) == "C:\\Picked\\TarnixFTP"; }, 5000))
        << ControlText(field);

    ASSERT_NO_FATAL_FAILURE(wizard.FinishWithBoxes({false, false, false, true}));
    ASSERT_TRUE(wizard.WaitForEnd());
    ExpectProductFiles("C:\\Picked\\TarnixFTP\\");
    ExpectValue("Install", REG_BINARY, RecordBytes("C:\\Picked\\TarnixFTP\\", "", ""));
    EXPECT_FALSE(FileExists("C:\\Picked\\Downloads Here\\Uninstall.exe"));
}

// --- Back and forward --------------------------------------------------------

TEST_F(InstallWizard, BackAndForwardKeepsFolderAndChoiceWithoutProbingAgain) {
    // An installed runtime that notes every load: the probe loads it once
    // when the page first opens.
    ASSERT_TRUE(CopyFileA(BuildFile("ad_runtime\\AdImage-planted.dll").c_str(), SystemFile("adimage.dll").c_str(),
                          FALSE));
    const std::string loads = SystemFile("adimage-planted-loaded.txt");
    auto loadCount = [&] {
        std::string text = FileText(loads);
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    };

    Wizard wizard;
    ASSERT_NO_FATAL_FAILURE(wizard.Start());
    ASSERT_NO_FATAL_FAILURE(wizard.GoToOptionsPage());
    EXPECT_EQ(loadCount(), 1);
    ASSERT_NO_FATAL_FAILURE(TypeInto(wizard.Page(), kFolderField, "C:\\Kept Folder"));
    ASSERT_NO_FATAL_FAILURE(SetCheck(wizard.Page(), kAdFreeRadio, true));

    ASSERT_NO_FATAL_FAILURE(wizard.GoBackToWelcomePage());
    // Back on the welcome page: Next only.
    ASSERT_TRUE(WaitForSheetButtonEnabled(wizard.Sheet(), kWizardNext, 5000));
    EXPECT_FALSE(IsUsable(wizard.Sheet(), kWizardBack));
    ASSERT_NO_FATAL_FAILURE(wizard.GoToOptionsPage());

    HWND page = wizard.Page();
    EXPECT_EQ(ControlText(GetDlgItem(page, kFolderField)), "C:\\Kept Folder");
    EXPECT_TRUE(IsChecked(page, kAdFreeRadio));
    EXPECT_FALSE(IsChecked(page, kAdSupportedRadio));
    EXPECT_EQ(loadCount(), 1);

    ASSERT_NO_FATAL_FAILURE(wizard.FinishWithBoxes({false, false, false, false}));
    ASSERT_TRUE(wizard.WaitForEnd());
    ExpectProductFiles("C:\\Kept Folder\\");
    EXPECT_EQ(loadCount(), 1);
}

// Without the runtime's elements in the payload and no runtime installed,
// the choice is disabled and fixed at "without".
TEST_F(InstallWizard, AProductOnlyInstallerFixesTheChoiceAtWithout) {
    Wizard wizard;
    ASSERT_NO_FATAL_FAILURE(wizard.Start("dist\\product-only\\Setup.exe"));
    ASSERT_NO_FATAL_FAILURE(wizard.GoToOptionsPage());
    HWND page = wizard.Page();
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, kAdSupportedRadio)));
    EXPECT_FALSE(IsChecked(page, kAdSupportedRadio));
    EXPECT_TRUE(IsChecked(page, kAdFreeRadio));
    EXPECT_TRUE(IsEnabledAndVisible(page, kAdFreeRadio));
    SaveScreenshot("install-options-page-product-only");

    HWND finish = wizard.FinishToFinishDialog();
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(WaitForWindow("Aureate EULA", "", wizard.Process().id, 0), nullptr);
    ASSERT_NO_FATAL_FAILURE(SetFinishBoxes(finish, {false, false, false, false}));
    ASSERT_TRUE(PressButton(finish, IDOK));
    ASSERT_TRUE(wizard.WaitForEnd());
    ExpectProductFiles(kDefaultFolder);
    ExpectValue("AutoUpdate", REG_BINARY, {0x00});
    EXPECT_FALSE(FileExists(SystemFile("AdImage.dll")));
}

// --- The advertising runtime's licence ----------------------------------------

TEST_F(InstallWizard, TheAdvertisingChoiceShowsTheRuntimeLicenceFirst) {
    const struct {
        int answer;
        bool installs;
    } cases[] = {{IDOK, true}, {IDCANCEL, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer == IDOK ? "I Agree" : "I Disagree");
        ForgetInstallation();
        Wizard wizard;
        ASSERT_NO_FATAL_FAILURE(wizard.Start());
        ASSERT_NO_FATAL_FAILURE(wizard.GoToOptionsPage());
        ASSERT_TRUE(IsChecked(wizard.Page(), kAdSupportedRadio));
        wizard.Press(PSBTN_FINISH);
        HWND licence = WaitForWindow("Aureate EULA", "#32770", wizard.Process().id, kTimeoutMs);
        ASSERT_NE(licence, nullptr);
        EXPECT_EQ(WaitForWindow("Finished installation", "", wizard.Process().id, 0), nullptr);
        ASSERT_TRUE(PressButton(licence, c.answer));
        if (c.installs) {
            HWND finish = WaitForWindow("Finished installation", "#32770", wizard.Process().id, kTimeoutMs);
            ASSERT_NE(finish, nullptr);
            ASSERT_NO_FATAL_FAILURE(SetFinishBoxes(finish, {false, false, false, true}));
            ASSERT_TRUE(PressButton(finish, IDOK));
        }
        // Declining ends the run at once: a message box would keep it open.
        ASSERT_TRUE(wizard.WaitForEnd());
        EXPECT_EQ(FileExists(std::string(kDefaultFolder) + "TarnixFTP.exe"), c.installs);
        EXPECT_EQ(RegistryKeyExists(HKEY_CURRENT_USER, kProductKey), c.installs);
    }
}

// --- A failed installation ---------------------------------------------------

TEST_F(InstallWizard, AFailedInstallationShowsTheMessageOverTheWizardAndNoFinishDialog) {
    // An earlier installation, whose running product holds its file open.
    CreateDirectoryA("C:\\Program Files\\TarnixFTP", nullptr);
    ASSERT_TRUE(CopyFileA(BuildFile("Setup.exe").c_str(), (std::string(kDefaultFolder) + "Uninstall.exe").c_str(), FALSE));
    const std::string program = std::string(kDefaultFolder) + "TarnixFTP.exe";
    ASSERT_TRUE(WriteTextFile(program, "running"));
    HANDLE held = CreateFileA(program.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    Wizard wizard;
    ASSERT_NO_FATAL_FAILURE(wizard.OpenOptionsWithoutAdvertising());
    wizard.Press(PSBTN_FINISH);
    HWND box = WaitForTopLevelWhere(
        [](HWND window) {
            return WindowClassName(window) == "#32770" && MessageBoxText(window).compare(0, 20, kFailureText, 20) == 0;
        },
        wizard.Process().id, kTimeoutMs);
    ASSERT_NE(box, nullptr);
    MessageBoxFacts facts = ReadMessageBox(box);
    // The failure text, then what could not be written and the system's reason.
    EXPECT_EQ(facts.text, std::string(kFailureText) + "\n\n" + program + "\n" + SystemMessageFor(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(facts.caption, "Setup");
    EXPECT_EQ(facts.icon, BoxIcon::Warning);
    ASSERT_EQ(facts.buttons.size(), 1u);
    EXPECT_EQ(facts.buttons[0].text, "OK");
    // Modal over the wizard: owned by the sheet, which waits disabled.
    EXPECT_EQ(GetWindow(box, GW_OWNER), wizard.Sheet());
    EXPECT_FALSE(IsWindowEnabled(wizard.Sheet()));
    SaveScreenshot("install-failed");

    // The run ends after the message: a finish dialog would keep it open.
    SendCommand(box, IDOK);
    ASSERT_TRUE(wizard.WaitForEnd());
    CloseHandle(held);
    EXPECT_EQ(FileText(program), "running");
    // The other files and the engine's values are written all the same; the
    // finish dialog's are not.
    EXPECT_TRUE(FileExists(std::string(kDefaultFolder) + "EULA.txt"));
    EXPECT_TRUE(ReadRegistryValue(HKEY_CURRENT_USER, kProductKey, "DisplayName").found);
    // The record came first and names the folder, so that its Uninstall.exe
    // can remove what was written.
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, kProductKey, "Install").bytes, RecordBytes(kDefaultFolder, "", ""));
    EXPECT_FALSE(ReadRegistryValue(HKEY_CURRENT_USER, kProductKey, "AutoUpdate").found);
    EXPECT_FALSE(FileExists(DesktopLink()));
}

// --- The finish dialog's choices ----------------------------------------------

enum class FinishEnd { Ok, Escape, CloseBox };

TEST_F(InstallWizard, FinishDialogDoesWhatItsBoxesSay) {
    const struct {
        const char* name;
        FinishBoxes boxes;
        FinishEnd end;
        bool groupFolderExists;
    } cases[] = {
        {"no box", {false, false, false, false}, FinishEnd::Ok, false},
        {"only the desktop", {false, true, false, false}, FinishEnd::Ok, false},
        {"only the start menu", {true, false, false, true}, FinishEnd::Ok, false},
        {"an existing group folder", {true, false, false, true}, FinishEnd::Ok, true},
        {"Esc", {true, true, true, true}, FinishEnd::Escape, false},
        {"the close box", {true, true, true, true}, FinishEnd::CloseBox, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetInstallation();
        if (c.groupFolderExists) {
            CreateDirectoryA(GroupFolder().c_str(), nullptr);
            WriteTextFile(GroupFolder() + "\\TarnixFTP.lnk", "an old link");
            WriteTextFile(GroupFolder() + "\\Notes.txt", "the user's");
        }
        Wizard wizard;
        ASSERT_NO_FATAL_FAILURE(wizard.OpenOptionsWithoutAdvertising());
        HWND finish = wizard.FinishToFinishDialog();
        ASSERT_NE(finish, nullptr);
        ASSERT_NO_FATAL_FAILURE(SetFinishBoxes(finish, c.boxes));
        if (c.end == FinishEnd::Ok) ASSERT_TRUE(PressButton(finish, IDOK));
        if (c.end == FinishEnd::Escape) PostMessageA(GetDlgItem(finish, IDOK), WM_KEYDOWN, VK_ESCAPE, 1);
        if (c.end == FinishEnd::CloseBox) PressCloseBox(finish);
        ASSERT_TRUE(wizard.WaitForEnd());

        const bool ok = c.end == FinishEnd::Ok;
        const bool desktop = ok && c.boxes.desktop;
        const bool group = ok && c.boxes.startMenu;
        EXPECT_EQ(FileExists(DesktopLink()), desktop);
        EXPECT_EQ(FileExists(GroupFolder() + "\\Uninstall.lnk"), group);
        EXPECT_EQ(DirectoryExists(GroupFolder()), group || c.groupFolderExists);
        if (desktop) ExpectDesktopLink(kDefaultFolder);
        if (group) ExpectGroupLinks(kDefaultFolder);
        if (c.groupFolderExists) EXPECT_EQ(FileText(GroupFolder() + "\\Notes.txt"), "the user's");
        // Without OK the record still names the folder, so that its
        // uninstaller removes this installation, and nothing else happens.
        ExpectValue("Install", REG_BINARY,
                    RecordBytes(kDefaultFolder, desktop ? DesktopFolder() : "", group ? ProgramsFolder() : ""));
        if (ok)
            ExpectValue("AutoUpdate", REG_BINARY, {static_cast<BYTE>(c.boxes.updates ? 1 : 0)});
        else
            EXPECT_FALSE(ReadRegistryValue(HKEY_CURRENT_USER, kProductKey, "AutoUpdate").found);
        EXPECT_EQ(ProductStarts(), "");
        ExpectProductFiles(kDefaultFolder);
    }
}

// --- Install, use, uninstall ---------------------------------------------------

TEST_F(InstallWizard, RoundTripInstallRunAndUninstallThroughTheStartMenu) {
    ASSERT_NO_FATAL_FAILURE(InstallThroughWizard(nullptr, kAllBoxes));
    ASSERT_NO_FATAL_FAILURE(CloseStartedProduct());
    // What the product and the user add to the installation.
    WriteTextFile(std::string(kDefaultFolder) + "SiteList.txs", "sites");
    CreateDirectoryA((std::string(kDefaultFolder) + "Cache").c_str(), nullptr);
    WriteTextFile(std::string(kDefaultFolder) + "Cache\\one.tfc", "cache");
    WriteTextFile(std::string(kDefaultFolder) + "my notes.txt", "mine");

    const std::string uninstallLink = GroupFolder() + "\\Uninstall.lnk";
    HINSTANCE started = ShellExecuteA(nullptr, "open", uninstallLink.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    ASSERT_GT(reinterpret_cast<INT_PTR>(started), 32);
    HWND confirm = WaitForMessageBox("Are you sure?", 0, kTimeoutMs);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(MessageBoxText(confirm), "Are you sure you want to uninstall Tarnix FTP?");
    SaveScreenshot("uninstall-confirmation");
    SendCommand(confirm, IDYES);
    HWND done = WaitForMessageBox("Done!", 0, 60000);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(MessageBoxText(done), "Done uninstalling Tarnix FTP.");
    SaveScreenshot("uninstall-done");
    SendCommand(done, IDOK);
    ASSERT_TRUE(WaitForWindowGone("Done!", 0, kTimeoutMs));

    // Only the user's file is left in the folder, and only the maker key in
    // the registry.
    const std::string folder = kDefaultFolder;
    for (const char* name : {"Uninstall.exe", "TarnixFTP.exe", "VO3Zevade.txt", "EULA.txt", "WhatsNew.htm",
                             "SiteList.txs", "Cache\\one.tfc"})
        EXPECT_TRUE(WaitUntil([&] { return !FileExists(folder + name); }, kTimeoutMs)) << name;
    EXPECT_TRUE(FileExists(folder + "my notes.txt"));
    EXPECT_FALSE(FileExists(DesktopLink()));
    EXPECT_FALSE(DirectoryExists(GroupFolder()));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, kProductKey));
    EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, kMakerKey));
}

// --- CreateShortcut, called here directly ---------------------------------------

class Shortcut : public InstallWizard {};

TEST_F(Shortcut, WritesTargetDescriptionAndWorkingDirectory) {
    const std::string folder = MakeScratchDirectory("links");
    const std::string target = SystemFile("notepad.exe");
    const struct {
        const char* name;
        bool existing;
    } cases[] = {{"new.lnk", false}, {"replaced.lnk", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string link = folder + c.name;
        if (c.existing) WriteTextFile(link, "not a link");
        // The working directory ends in a backslash, as the installation
        // folder always does.
        EXPECT_EQ(CreateShortcut(target.c_str(), link.c_str(), "A description", folder.c_str()), S_OK);
        ExpectLink(link, target, "A description", folder);
    }
}

TEST_F(Shortcut, FailsWithoutLeavingALink) {
    const std::string folder = MakeScratchDirectory("failing links");
    const std::string target = SystemFile("notepad.exe");
    const struct {
        const char* name;
        std::string target;
        std::string link;
        bool tooLong;  // refused before the link object is made
    } cases[] = {
        {"a folder that does not exist", target, folder + "missing\\TarnixFTP.lnk", false},
        {"a path far too long", target, folder + std::string(300, 'x') + ".lnk", true},
        {"a path one byte too long", target, folder + std::string(MAX_PATH - folder.size() - 4, 'y') + ".lnk", true},
        // The link object refuses a target of blanks: no link to nothing.
        {"a target the link object refuses", "   ", folder + "refused.lnk", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HRESULT result = CreateShortcut(c.target.c_str(), c.link.c_str(), "d", folder.c_str());
        EXPECT_TRUE(FAILED(result)) << std::hex << result;
        if (c.tooLong) EXPECT_EQ(result, HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE));
        EXPECT_FALSE(FileExists(c.link));
    }
    // Nothing was written under a cut-short name either.
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    int entries = 0;
    if (search != INVALID_HANDLE_VALUE) {
        do ++entries;
        while (FindNextFileA(search, &found));
        FindClose(search);
    }
    EXPECT_EQ(entries, 2);  // "." and ".."
}
}  // namespace
