// What the uninstaller must never do, under Wine, through the real
// "Uninstall.exe" as the engine writes it and the real cleanup run: act on
// a record it cannot trust, act from outside the recorded folder, remove
// files in use, claim "Done" when something remained, obey a forged cleanup
// command line, start a temporary copy someone else could change, or run
// beside another installer or uninstaller.
#include <gtest/gtest.h>
#include <windows.h>

#include <tlhelp32.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/wine/driver/files.h"
#include "tests/wine/driver/installed_state.h"
#include "tests/wine/driver/message_box.h"
#include "tests/wine/driver/process.h"
#include "tests/wine/driver/registry.h"
#include "tests/wine/driver/test_environment.h"
#include "tests/wine/driver/uninstaller.h"
#include "tests/wine/driver/windows.h"

namespace {
const char kProductKey[] = "Software\\Quenmoor\\Tarnix FTP";
const char kMachineEntry[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TarnixFTP";
const char* const kProductFiles[] = {"Uninstall.exe", "TarnixFTP.exe", "EULA.txt",     "VO3Zevade.htm",
                                     "VO3Zevade.txt", "SiteList.txs",  "WhatsNew.htm", "WhatsNew.txt"};
const char* const kCacheFiles[] = {"Cache\\index.tfc", "Cache\\ftp.example.org.tfc"};
// What LayOutInstallation leaves that is not the product's.
const char* const kUsersFiles[] = {"my notes.txt", "Cache\\keep.dat"};

// The cleanup run waits up to 20 s for the uninstaller it was given; a run
// that refuses its command line at once ends well before that.
const DWORD kRefusedAtOnceMs = 15000;

const char kRegistryError[] = "Couldn't open registry settings";
const char kInUse1[] = "TarnixFTP or one of its files is in use:\n\n";
const char kInUse2[] = "\n\nPlease close TarnixFTP and press Retry, or press Cancel to leave everything as it is.";
const char kRemains1[] = "TarnixFTP could not be removed completely. This remains:\n\n";
const char kRemains2[] = "\n\nClose what uses it and run Uninstall.exe again to finish.";
const char kAlreadyRunning[] = "TarnixFTP Setup is already running.";




std::string ShortPath(const std::string& path) {
    char shortPath[MAX_PATH] = {};
    DWORD length = GetShortPathNameA(path.c_str(), shortPath, MAX_PATH);
    return length && length < MAX_PATH ? shortPath : path;
}

std::string LowerCase(std::string text) {
    CharLowerBuffA(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The temporary copies of the uninstaller ("Del<16 hex digits>.tmp") in folder.
std::vector<std::string> TemporaryCopies(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "Del*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do names.push_back(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// Whether a running process's file name (Toolhelp gives it without its
// folder) satisfies matches.
template <typename Matches>
bool AnyProcessRuns(Matches matches) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    bool found = false;
    for (BOOL more = Process32First(snapshot, &entry); more && !found; more = Process32Next(snapshot, &entry)) {
        std::string image = entry.szExeFile;
        size_t slash = image.find_last_of('\\');
        found = matches(LowerCase(slash == std::string::npos ? image : image.substr(slash + 1)));
    }
    CloseHandle(snapshot);
    return found;
}

bool ProcessRunsImage(const std::string& fileName) {
    return AnyProcessRuns([&](const std::string& image) { return image == LowerCase(fileName); });
}

bool AnyTemporaryCopyRuns() {
    return AnyProcessRuns(
        [](const std::string& image) { return image.rfind("del", 0) == 0 && EndsWith(image, ".tmp"); });
}

// The runtime's stand-in logs every start; a fresh log for each case.
void ForgetAdRuntimeCalls() { DeleteFileA((SystemFolder() + "msipcsv-calls.txt").c_str()); }

// Everything an installation has, byte for byte, to prove that a run
// changed nothing anywhere.
struct FileState {
    std::string path;
    bool found = false;
    std::vector<unsigned char> bytes;
};

struct Snapshot {
    std::vector<FileState> files;
    bool machineEntry = false;
    bool productKey = false;
    RegistryValue record;
};

std::vector<std::string> InstallationPaths(const InstalledState& state) {
    std::vector<std::string> paths;
    for (const char* name : kProductFiles) paths.push_back(state.installFolder + name);
    for (const char* name : kCacheFiles) paths.push_back(state.installFolder + name);
    for (const char* name : kUsersFiles) paths.push_back(state.installFolder + name);
    paths.push_back(state.desktopFolder + "\\TarnixFTP.lnk");
    paths.push_back(state.programsFolder + "\\TarnixFTP\\TarnixFTP.lnk");
    paths.push_back(state.programsFolder + "\\TarnixFTP\\Uninstall.lnk");
    return paths;
}

Snapshot TakeSnapshot(const std::vector<std::string>& paths) {
    Snapshot snapshot;
    for (const std::string& path : paths) {
        FileState file;
        file.path = path;
        file.found = FileExists(path);
        file.bytes = ReadFileBytes(path);
        snapshot.files.push_back(file);
    }
    snapshot.machineEntry = RegistryKeyExists(HKEY_LOCAL_MACHINE, kMachineEntry);
    snapshot.productKey = RegistryKeyExists(HKEY_CURRENT_USER, kProductKey);
    snapshot.record = ReadRegistryValue(HKEY_CURRENT_USER, kProductKey, "Install");
    return snapshot;
}

// A snapshot worth comparing with: everything in it is there.
void ExpectComplete(const Snapshot& snapshot) {
    for (const FileState& file : snapshot.files) EXPECT_TRUE(file.found) << "not laid out: " << file.path;
    EXPECT_TRUE(snapshot.machineEntry);
    EXPECT_TRUE(snapshot.productKey);
    EXPECT_TRUE(snapshot.record.found);
}

void ExpectUnchanged(const Snapshot& before) {
    std::vector<std::string> paths;
    for (const FileState& file : before.files) paths.push_back(file.path);
    Snapshot now = TakeSnapshot(paths);
    for (size_t i = 0; i < now.files.size(); ++i) {
        EXPECT_EQ(now.files[i].found, before.files[i].found) << now.files[i].path;
        EXPECT_TRUE(now.files[i].bytes == before.files[i].bytes) << "changed: " << now.files[i].path;
    }
    EXPECT_EQ(now.machineEntry, before.machineEntry) << kMachineEntry;
    EXPECT_EQ(now.productKey, before.productKey) << kProductKey;
    EXPECT_EQ(now.record.found, before.record.found) << "the record";
    EXPECT_EQ(now.record.type, before.record.type) << "the record's type";
    EXPECT_TRUE(now.record.bytes == before.record.bytes) << "the record's bytes changed";
}

// Nothing that only a removal does: the runtime's removal was not started,
// no temporary copy was made.
void ExpectNoRemovalStarted() {
    EXPECT_EQ(AdRuntimeCalls(), "");
    EXPECT_TRUE(TemporaryCopies(TemporaryFolder()).empty()) << "a temporary copy of the uninstaller is in " << TemporaryFolder();
}

// Everything of the product gone; the user's files and their folders stay.
void ExpectRemoved(const InstalledState& state) {
    for (const char* name : kProductFiles) EXPECT_FALSE(FileExists(state.installFolder + name)) << name;
    for (const char* name : kCacheFiles) EXPECT_FALSE(FileExists(state.installFolder + name)) << name;
    for (const char* name : kUsersFiles) EXPECT_TRUE(FileExists(state.installFolder + name)) << name;
    EXPECT_FALSE(FileExists(state.desktopFolder + "\\TarnixFTP.lnk"));
    EXPECT_FALSE(DirectoryExists(state.programsFolder + "\\TarnixFTP"));
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kMachineEntry));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, kProductKey));
    EXPECT_TRUE(WaitUntil([] { return TemporaryCopies(TemporaryFolder()).empty(); }, 20000))
        << "the temporary copy of the uninstaller is still in " << TemporaryFolder();
}

std::vector<int> ButtonIds(const MessageBoxFacts& facts) {
    std::vector<int> ids;
    for (const DialogButton& button : facts.buttons) ids.push_back(button.id);
    return ids;
}

// Exactly one message, captioned caption, with OK alone.
void ExpectOneOkBox(const UninstallOutcome& outcome, const std::string& caption, BoxIcon icon) {
    ASSERT_EQ(outcome.boxes.size(), 1u);
    const MessageBoxFacts& facts = outcome.boxes[0].facts;
    EXPECT_EQ(facts.caption, caption);
    EXPECT_EQ(ButtonIds(facts), std::vector<int>{IDOK});
    EXPECT_EQ(facts.icon, icon);
}

// ---------------------------------------------------------------------------
// A record the uninstaller cannot trust changes nothing anywhere.

std::string RandomBytes(size_t count) {
    std::string bytes;
    unsigned long state = 20240611;
    for (size_t i = 0; i < count; ++i) {
        state = state * 1103515245ul + 12345ul;
        bytes += static_cast<char>((state >> 16) & 0xFF);
    }
    return bytes;
}

struct DamagedRecord {
    const char* name;
    DWORD type;
    std::string (*record)(const InstalledState& state);
    // The folder the record names, when the run should happen there: a
    // copy of the uninstaller is run from it, among decoys named like the
    // product's files, so that only the record check stands between the
    // run and them. Null: the installed uninstaller runs.
    std::string (*namedFolder)();
};

std::string Shells(const InstalledState& state) { return state.desktopFolder + '\0' + state.programsFolder + '\0'; }

const DamagedRecord kDamagedRecords[] = {
    {"an empty value", REG_BINARY, [](const InstalledState&) { return std::string(); }, nullptr},
    {"an empty first string", REG_BINARY, [](const InstalledState& s) { return std::string(1, '\0') + Shells(s); },
     nullptr},
    {"no NUL after the third string", REG_BINARY,
     [](const InstalledState& s) {
         std::string record = ComposeRecord(s.installFolder, s.desktopFolder, s.programsFolder);
         return record.substr(0, record.size() - 1);
     },
     nullptr},
    {"bytes after the third string", REG_BINARY,
     [](const InstalledState& s) { return ComposeRecord(s.installFolder, s.desktopFolder, s.programsFolder) + "x"; },
     nullptr},
    {"random bytes", REG_BINARY, [](const InstalledState&) { return RandomBytes(200); }, nullptr},
    {"a sound record's bytes as REG_SZ", REG_SZ,
     [](const InstalledState& s) { return ComposeRecord(s.installFolder, s.desktopFolder, s.programsFolder); },
     nullptr},
    // From the uninstaller's current folder (the installation) this names
    // the installation itself: only the rule refuses it.
    {"a relative folder", REG_BINARY,
     [](const InstalledState& s) { return ComposeRecord("..\\TarnixFTP\\", s.desktopFolder, s.programsFolder); },
     nullptr},
    {"a relative desktop folder", REG_BINARY,
     [](const InstalledState& s) { return ComposeRecord(s.installFolder, "Desktop", s.programsFolder); }, nullptr},
    {"a drive's root", REG_BINARY,
     [](const InstalledState& s) { return ComposeRecord("C:\\", s.desktopFolder, s.programsFolder); },
     [] { return std::string("C:\\"); }},
    {"the Windows folder", REG_BINARY,
     [](const InstalledState& s) { return ComposeRecord(WindowsFolder(), s.desktopFolder, s.programsFolder); },
     [] { return WindowsFolder(); }},
    {"the System folder", REG_BINARY,
     [](const InstalledState& s) { return ComposeRecord(SystemFolder(), s.desktopFolder, s.programsFolder); },
     [] { return SystemFolder(); }},
};

const char* const kDecoys[] = {"TarnixFTP.exe", "EULA.txt", "WhatsNew.txt", "SiteList.txs", "Cache\\x.tfc"};

std::vector<std::string> PlantDecoys(const std::string& folder) {
    std::vector<std::string> paths;
    CreateDirectoryA((folder + "Cache").c_str(), nullptr);
    for (const char* name : kDecoys) {
        std::string path = folder + name;
        EXPECT_TRUE(WriteTextFile(path, std::string("not the product's: ") + name)) << path;
        paths.push_back(path);
    }
    return paths;
}

void RemoveDecoys(const std::vector<std::string>& paths, const std::string& folder) {
    for (const std::string& path : paths) DeleteFileA(path.c_str());
    RemoveDirectoryA((folder + "Cache").c_str());
}

// One case on an installation of its own; a fatal failure ends the case.
void CheckDamagedRecord(const DamagedRecord& c) {
    InstalledState state;
    ASSERT_NO_FATAL_FAILURE(state = LayOutInstallation());
    ForgetAdRuntimeCalls();
    std::string record = c.record(state);
    ASSERT_TRUE(WriteRegistryValue(HKEY_CURRENT_USER, kProductKey, "Install", c.type, TextBytes(record)));

    std::string program = state.uninstaller, currentFolder = state.installFolder;
    std::vector<std::string> paths = InstallationPaths(state), decoys;
    if (c.namedFolder) {
        currentFolder = c.namedFolder();
        program = currentFolder + "Uninstall.exe";
        ASSERT_TRUE(CopyFileA(state.uninstaller.c_str(), program.c_str(), FALSE)) << program;
        decoys = PlantDecoys(currentFolder);
        paths.insert(paths.end(), decoys.begin(), decoys.end());
        paths.push_back(program);
    }
    Snapshot before = TakeSnapshot(paths);
    ASSERT_NO_FATAL_FAILURE(ExpectComplete(before));

    UninstallOutcome outcome;
    ASSERT_NO_FATAL_FAILURE(RunUninstaller(program, currentFolder, &outcome));
    ExpectUnchanged(before);
    ExpectNoRemovalStarted();
    ASSERT_NO_FATAL_FAILURE(ExpectOneOkBox(outcome, "ERROR", BoxIcon::Error));
    EXPECT_EQ(outcome.boxes[0].facts.text, kRegistryError);
    EXPECT_EQ(outcome.exitCode, 1u);

    if (c.namedFolder) {
        RemoveDecoys(decoys, currentFolder);
        DeleteFileA(program.c_str());
    }
}

TEST(UninstallSafety, ADamagedRecordChangesNothingAnywhere) {
    for (const DamagedRecord& c : kDamagedRecords) {
        SCOPED_TRACE(c.name);
        EXPECT_NO_FATAL_FAILURE(CheckDamagedRecord(c));
    }
}

// ---------------------------------------------------------------------------
// Only the uninstaller in the recorded folder acts.

// A copy in a folder of the user's own files, named like the product's,
// while the recorded installation is whole.
TEST(UninstallSafety, ACopyOutsideTheRecordedFolderChangesNothingInEither) {
    InstalledState state;
    ASSERT_NO_FATAL_FAILURE(state = LayOutInstallation());
    ForgetAdRuntimeCalls();
    std::string usersFolder = MakeScratchDirectory("My Downloads");
    CreateDirectoryA((usersFolder + "Cache").c_str(), nullptr);
    std::vector<std::string> paths = InstallationPaths(state);
    for (const char* name : {"TarnixFTP.exe", "EULA.txt", "SiteList.txs", "Cache\\a.tfc"}) {
        ASSERT_TRUE(WriteTextFile(usersFolder + name, std::string("the user's own ") + name));
        paths.push_back(usersFolder + name);
    }
    std::string copy = usersFolder + "Uninstall.exe";
    ASSERT_TRUE(CopyFileA(state.uninstaller.c_str(), copy.c_str(), FALSE));
    paths.push_back(copy);
    Snapshot before = TakeSnapshot(paths);
    ASSERT_NO_FATAL_FAILURE(ExpectComplete(before));

    UninstallOutcome outcome;
    ASSERT_NO_FATAL_FAILURE(RunUninstaller(copy, usersFolder, &outcome));
    ASSERT_NO_FATAL_FAILURE(ExpectOneOkBox(outcome, "Uninstall", BoxIcon::Warning));
    EXPECT_EQ(outcome.boxes[0].facts.text,
              "This uninstaller is in\n\n" + usersFolder + "\n\nbut TarnixFTP is installed in\n\n" +
                  state.installFolder +
                  "\n\nNothing was changed. To uninstall TarnixFTP, run the Uninstall.exe in that folder.");
    EXPECT_EQ(outcome.exitCode, 1u);
    ExpectUnchanged(before);
    ExpectNoRemovalStarted();
}

// A whole uninstall with the record's folder and the uninstaller's path
// spelled as given.
void CheckSpelling(std::string (*recordedSpelling)(const std::string& folder),
                   std::string (*startedSpelling)(const std::string& uninstaller)) {
    InstalledState state;
    ASSERT_NO_FATAL_FAILURE(state = LayOutInstallation());
    std::string recorded = recordedSpelling(state.installFolder), started = startedSpelling(state.uninstaller);
    WriteInstallRecord(ComposeRecord(recorded, state.desktopFolder, state.programsFolder));
    SCOPED_TRACE("recorded " + recorded + ", started " + started);

    UninstallOutcome outcome;
    ASSERT_NO_FATAL_FAILURE(RunUninstaller(started, state.installFolder, &outcome));
    EXPECT_TRUE(outcome.boxes.empty()) << outcome.boxes[0].facts.text;
    EXPECT_EQ(outcome.exitCode, 0u);
    EXPECT_EQ(outcome.done, "Done uninstalling Tarnix FTP.");
    ExpectRemoved(state);
}

// However the folder is spelled, in the record or in the uninstaller's own
// path, the same folder is the same installation.
TEST(UninstallSafety, TheRecordedFolderHoweverItIsSpelled) {
    const struct {
        const char* name;
        std::string (*recorded)(const std::string& folder);
        std::string (*started)(const std::string& uninstaller);
    } cases[] = {
        {"recorded in lower case", [](const std::string& f) { return LowerCase(f); },
         [](const std::string& u) { return u; }},
        {"recorded in short (8.3) form", [](const std::string& f) { return ShortPath(f); },
         [](const std::string& u) { return u; }},
        {"started by its short (8.3) path", [](const std::string& f) { return f; },
         [](const std::string& u) { return ShortPath(u); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NO_FATAL_FAILURE(CheckSpelling(c.recorded, c.started));
    }
}

// ---------------------------------------------------------------------------
// Files in use: asked about before anything is removed.

std::string InUseText(const std::string& path) { return kInUse1 + path + kInUse2; }

void ExpectInUseQuestion(const SeenBox& box, const std::string& path) {
    EXPECT_EQ(box.facts.caption, "Uninstall");
    EXPECT_EQ(box.facts.text, InUseText(path));
    EXPECT_EQ(ButtonIds(box.facts), (std::vector<int>{IDRETRY, IDCANCEL}));
    EXPECT_EQ(box.facts.icon, BoxIcon::Warning);
}

// The file as another program holds it: opened with no sharing at all.
HANDLE HoldOpen(const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

// Held by the test until it lets go; a run's fatal failure still lets go.
class HeldFile {
public:
    explicit HeldFile(const std::string& path) : m_file(HoldOpen(path)) {}
    ~HeldFile() { LetGo(); }
    bool Held() const { return m_file != INVALID_HANDLE_VALUE; }
    void LetGo() {
        if (Held()) CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_file;
};

void CheckFileHeldOpen(const char* name) {
    InstalledState state;
    ASSERT_NO_FATAL_FAILURE(state = LayOutInstallation());
    ForgetAdRuntimeCalls();
    const std::string held = state.installFolder + name;
    Snapshot before = TakeSnapshot(InstallationPaths(state));
    ASSERT_NO_FATAL_FAILURE(ExpectComplete(before));

    // Cancel leaves everything as it is.
    UninstallOutcome cancelled;
    {
        HeldFile file(held);
        ASSERT_TRUE(file.Held()) << held;
        ASSERT_NO_FATAL_FAILURE(RunUninstaller(state.uninstaller, state.installFolder, &cancelled,
                                               [](const SeenBox&) { return IDCANCEL; }));
    }
    ExpectUnchanged(before);
    ExpectNoRemovalStarted();
    ASSERT_EQ(cancelled.boxes.size(), 1u);
    ExpectInUseQuestion(cancelled.boxes[0], held);
    EXPECT_EQ(cancelled.exitCode, 1u);

    // Retry asks again while the file is held, and goes on once it is let go.
    UninstallOutcome retried;
    {
        HeldFile file(held);
        ASSERT_TRUE(file.Held()) << held;
        ASSERT_NO_FATAL_FAILURE(RunUninstaller(state.uninstaller, state.installFolder, &retried, [&](const SeenBox&) {
            if (retried.boxes.size() == 2) file.LetGo();
            return IDRETRY;
        }));
    }
    ASSERT_EQ(retried.boxes.size(), 2u);
    for (const SeenBox& box : retried.boxes) ExpectInUseQuestion(box, held);
    EXPECT_EQ(retried.exitCode, 0u);
    EXPECT_EQ(retried.done, "Done uninstalling Tarnix FTP.");
    ExpectRemoved(state);
}

TEST(UninstallSafety, AFileHeldOpenIsAskedAboutBeforeAnythingIsRemoved) {
    for (const char* name : {"TarnixFTP.exe", "SiteList.txs", "Cache\\index.tfc"}) {
        SCOPED_TRACE(name);
        EXPECT_NO_FATAL_FAILURE(CheckFileHeldOpen(name));
    }
}

// The product itself running from the installation folder.
TEST(UninstallSafety, TheRunningProductIsAskedAboutBeforeAnythingIsRemoved) {
    InstalledState state;
    ASSERT_NO_FATAL_FAILURE(state = LayOutInstallation());
    ForgetAdRuntimeCalls();
    const std::string program = state.installFolder + "TarnixFTP.exe";
    Snapshot before = TakeSnapshot(InstallationPaths(state));
    ASSERT_NO_FATAL_FAILURE(ExpectComplete(before));
    StartedProcess product = StartProgram("\"" + program + "\"", state.installFolder);
    ASSERT_NE(product.process, nullptr);
    HWND window = WaitForWindow("TarnixFTP", "TarnixFTPStandIn", product.id, kStartMs);
    ASSERT_NE(window, nullptr) << "the product's stand-in did not start";

    UninstallOutcome cancelled;
    ASSERT_NO_FATAL_FAILURE(RunUninstaller(state.uninstaller, state.installFolder, &cancelled,
                                           [](const SeenBox&) { return IDCANCEL; }));
    ASSERT_EQ(cancelled.boxes.size(), 1u);
    ExpectInUseQuestion(cancelled.boxes[0], program);
    EXPECT_EQ(cancelled.exitCode, 1u);
    ExpectUnchanged(before);
    ExpectNoRemovalStarted();

    // The user closes the product, then presses Retry.
    UninstallOutcome retried;
    ASSERT_NO_FATAL_FAILURE(RunUninstaller(state.uninstaller, state.installFolder, &retried, [&](const SeenBox&) {
        PressCloseBox(window);
        EXPECT_TRUE(WaitForProcessEnd(product, kStartMs)) << "the product's stand-in did not close";
        return IDRETRY;
    }));
    EndProcess(product);
    ASSERT_EQ(retried.boxes.size(), 1u);
    ExpectInUseQuestion(retried.boxes[0], program);
    EXPECT_EQ(retried.exitCode, 0u);
    EXPECT_EQ(retried.done, "Done uninstalling Tarnix FTP.");
    ExpectRemoved(state);
}

// ---------------------------------------------------------------------------
// A deletion that fails after the check: no "Done", and everything needed
// to finish later stays.
TEST(UninstallSafety, AFileThatCannotBeDeletedKeepsWhatFinishesLater) {
    InstalledState state;
    ASSERT_NO_FATAL_FAILURE(state = LayOutInstallation());
    const std::string stuck = state.installFolder + "SiteList.txs";
    ASSERT_TRUE(SetFileAttributesA(stuck.c_str(), FILE_ATTRIBUTE_READONLY));
    RegistryValue record = ReadRegistryValue(HKEY_CURRENT_USER, kProductKey, "Install");
    ASSERT_TRUE(record.found);

    UninstallOutcome failed;
    ASSERT_NO_FATAL_FAILURE(RunUninstaller(state.uninstaller, state.installFolder, &failed));
    ASSERT_NO_FATAL_FAILURE(ExpectOneOkBox(failed, "Uninstall", BoxIcon::Error));
    const std::string& text = failed.boxes[0].facts.text;
    const std::string named = kRemains1 + stuck + "\n";
    EXPECT_EQ(text.compare(0, named.size(), named), 0) << text;
    EXPECT_TRUE(EndsWith(text, kRemains2)) << text;
    EXPECT_GT(text.size(), named.size() + std::string(kRemains2).size()) << "no reason given: " << text;
    EXPECT_EQ(failed.exitCode, 2u);

    EXPECT_TRUE(FileExists(stuck));
    EXPECT_TRUE(FileExists(state.uninstaller));
    EXPECT_TRUE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kMachineEntry));
    RegistryValue kept = ReadRegistryValue(HKEY_CURRENT_USER, kProductKey, "Install");
    EXPECT_TRUE(kept.found);
    EXPECT_EQ(kept.type, record.type);
    EXPECT_TRUE(kept.bytes == record.bytes) << "the record changed";
    // No cleanup copy: nothing says "Done", and no copy is left or runs.
    EXPECT_EQ(WaitForMessageBox("Done!", 0, 5000), nullptr);
    EXPECT_TRUE(WaitUntil([] { return TemporaryCopies(TemporaryFolder()).empty(); }, 20000))
        << "a temporary copy of the uninstaller is in " << TemporaryFolder();
    EXPECT_FALSE(AnyTemporaryCopyRuns());

    // Once the file can go, running the uninstaller again finishes.
    ASSERT_TRUE(SetFileAttributesA(stuck.c_str(), FILE_ATTRIBUTE_NORMAL));
    UninstallOutcome finished;
    ASSERT_NO_FATAL_FAILURE(RunUninstaller(state.uninstaller, state.installFolder, &finished));
    EXPECT_TRUE(finished.boxes.empty());
    EXPECT_EQ(finished.exitCode, 0u);
    EXPECT_EQ(finished.done, "Done uninstalling Tarnix FTP.");
    ExpectRemoved(state);
}

// ---------------------------------------------------------------------------
// Forged cleanup command lines: nothing shown, nothing changed.

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

struct ForgedCleanup {
    const char* name;
    // The command line; handleValue is the value, as text, of a handle on
    // an ended process that the run inherits.
    std::string (*commandLine)(const std::string& program, const std::string& handleValue,
                               const InstalledState& state, const std::string& scratch);
    bool packedInstaller;  // program is the packed installer, else a copy of the stub
    // The file the command line names, which must stay.
    std::string (*named)(const InstalledState& state, const std::string& scratch);
};

std::string RecordedUninstaller(const InstalledState& s, const std::string&) { return s.uninstaller; }

const ForgedCleanup kForgedCleanups[] = {
    {"the packed installer with /x and a quoted argument",
     [](const std::string& p, const std::string&, const InstalledState&, const std::string&) {
         return Quoted(p) + " /x \"quoted argument\"";
     },
     true, RecordedUninstaller},
    {"handle 0 and the recorded uninstaller",
     [](const std::string& p, const std::string&, const InstalledState& s, const std::string&) {
         return Quoted(p) + " 0 " + Quoted(s.uninstaller);
     },
     false, RecordedUninstaller},
    {"-1 (the process itself) and the recorded uninstaller",
     [](const std::string& p, const std::string&, const InstalledState& s, const std::string&) {
         return Quoted(p) + " -1 " + Quoted(s.uninstaller);
     },
     false, RecordedUninstaller},
    {"a handle value nobody gave it and the recorded uninstaller",
     [](const std::string& p, const std::string&, const InstalledState& s, const std::string&) {
         return Quoted(p) + " 4194300 " + Quoted(s.uninstaller);
     },
     false, RecordedUninstaller},
    {"an ended process and the user's file beside the uninstaller",
     [](const std::string& p, const std::string& h, const InstalledState& s, const std::string&) {
         return Quoted(p) + " " + h + " " + Quoted(s.installFolder + "my notes.txt");
     },
     false, [](const InstalledState& s, const std::string&) { return s.installFolder + "my notes.txt"; }},
    // The uninstaller hands over only once the product's files are gone.
    {"an ended process and the recorded uninstaller, the product's files still there",
     [](const std::string& p, const std::string& h, const InstalledState& s, const std::string&) {
         return Quoted(p) + " " + h + " " + Quoted(s.uninstaller);
     },
     false, RecordedUninstaller},
    {"an ended process and another folder's Uninstall.exe",
     [](const std::string& p, const std::string& h, const InstalledState&, const std::string& scratch) {
         return Quoted(p) + " " + h + " " + Quoted(scratch + "Uninstall.exe");
     },
     false, [](const InstalledState&, const std::string& scratch) { return scratch + "Uninstall.exe"; }},
};

TEST(UninstallSafety, AForgedCleanupCommandLineShowsAndChangesNothing) {
    InstalledState state;
    ASSERT_NO_FATAL_FAILURE(state = LayOutInstallation());
    std::string scratch = MakeScratchDirectory("forged");
    std::string stubCopy = CopyInto(state.uninstaller, scratch, "Del.tmp");
    ASSERT_TRUE(CopyFileA(state.uninstaller.c_str(), (scratch + "Uninstall.exe").c_str(), FALSE));
    std::vector<std::string> paths = InstallationPaths(state);
    paths.push_back(scratch + "Uninstall.exe");
    Snapshot before = TakeSnapshot(paths);
    ASSERT_NO_FATAL_FAILURE(ExpectComplete(before));

    for (const ForgedCleanup& c : kForgedCleanups) {
        SCOPED_TRACE(c.name);
        std::string program = c.packedInstaller ? BuildFile("dist\\Setup.exe") : stubCopy;
        HANDLE ended = EndedProcessHandle();
        ASSERT_NE(ended, nullptr);
        std::string commandLine =
            c.commandLine(program, std::to_string(reinterpret_cast<UINT_PTR>(ended)), state, scratch);
        StartedProcess started = StartProgramInheriting(commandLine, ended, scratch);
        CloseHandle(ended);
        ASSERT_NE(started.process, nullptr) << commandLine;

        bool shown = false;
        bool endedInTime = WaitUntil([&] {
            shown = shown || !TopLevelWindows(started.id).empty();
            return WaitForSingleObject(started.process, 0) == WAIT_OBJECT_0;
        }, kRefusedAtOnceMs);
        DWORD exitCode = 0xDEAD;
        GetExitCodeProcess(started.process, &exitCode);
        EndProcess(started);
        EXPECT_TRUE(endedInTime) << "still running: " << commandLine;
        EXPECT_FALSE(shown) << commandLine;
        EXPECT_EQ(exitCode, 1u) << commandLine;
        EXPECT_TRUE(FileExists(c.named(state, scratch))) << c.named(state, scratch);
        ExpectUnchanged(before);
    }
}

// With the product's files gone, as the uninstaller leaves them, a signalled
// handle that is no process (a fresh process holds waitable file handles of
// its own) still changes nothing; an ended process is what the run takes.
TEST(UninstallSafety, TheCleanupRunTakesOnlyAProcessThatHasEnded) {
    InstalledState state;
    ASSERT_NO_FATAL_FAILURE(state = LayOutInstallation());
    for (const char* name : kProductFiles)
        if (std::string(name) != "Uninstall.exe") DeleteFileA((state.installFolder + name).c_str());
    std::string scratch = MakeScratchDirectory("not a process");
    std::string stubCopy = CopyInto(state.uninstaller, scratch, "Del.tmp");
    ASSERT_TRUE(WriteTextFile(scratch + "some file.txt", "a file"));
    SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
    HANDLE file = CreateFileA((scratch + "some file.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, &inheritable,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_EQ(WaitForSingleObject(file, 0), WAIT_OBJECT_0) << "a file handle is signalled";

    const std::string arguments = " \"" + state.uninstaller + "\"";
    StartedProcess notAProcess = StartProgramInheriting(
        Quoted(stubCopy) + " " + std::to_string(reinterpret_cast<UINT_PTR>(file)) + arguments, file, scratch);
    CloseHandle(file);
    DWORD exitCode = 0xDEAD;
    EXPECT_TRUE(WaitForProcessEnd(notAProcess, kRefusedAtOnceMs, &exitCode));
    EndProcess(notAProcess);
    EXPECT_EQ(exitCode, 1u);
    EXPECT_TRUE(FileExists(state.uninstaller));
    EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, kProductKey));

    HANDLE ended = EndedProcessHandle();
    ASSERT_NE(ended, nullptr);
    StartedProcess byAnUninstaller = StartProgramInheriting(
        Quoted(stubCopy) + " " + std::to_string(reinterpret_cast<UINT_PTR>(ended)) + arguments, ended, scratch);
    CloseHandle(ended);
    HWND done = WaitForMessageBox("Done!", byAnUninstaller.id, kStepMs);
    ASSERT_NE(done, nullptr);
    SendCommand(done, IDOK);
    EXPECT_TRUE(WaitForProcessEnd(byAnUninstaller, kStepMs, &exitCode));
    EndProcess(byAnUninstaller);
    EXPECT_EQ(exitCode, 0u);
    EXPECT_FALSE(FileExists(state.uninstaller));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, kProductKey));
}

// ---------------------------------------------------------------------------
// The temporary copy, from the moment it exists until its process runs,
// cannot be opened for writing or renamed by anybody else.

struct CopyWatch {
    std::atomic<bool> stop{false};
    std::string path;        // the copy, once seen
    bool processSeen = false;
    int attempts = 0;        // opens for writing and renames tried
    std::vector<std::string> breaches;
};

// Polls the temporary folder for the copy, then tries to open it for
// writing and to rename it until its process has run for a second.
void WatchTemporaryCopy(const std::string& tempFolder, CopyWatch* watch) {
    std::string name;
    while (!watch->stop && name.empty()) {
        std::vector<std::string> copies = TemporaryCopies(tempFolder);
        if (!copies.empty()) name = copies[0];
        else Sleep(1);
    }
    if (name.empty()) return;
    watch->path = tempFolder + name;
    const std::string renamed = tempFolder + "Taken.tmp";
    DWORD started = 0, lastLook = 0;
    const DWORD deadline = GetTickCount() + kStepMs;
    while (!watch->stop && GetTickCount() < deadline) {
        HANDLE writer = CreateFileA(watch->path.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    0, nullptr);
        ++watch->attempts;
        if (writer != INVALID_HANDLE_VALUE) {
            CloseHandle(writer);
            watch->breaches.push_back("opened for writing");
        }
        ++watch->attempts;
        if (MoveFileA(watch->path.c_str(), renamed.c_str())) {
            watch->breaches.push_back("renamed");
            MoveFileA(renamed.c_str(), watch->path.c_str());
        }
        DWORD now = GetTickCount();
        if (!watch->processSeen && now - lastLook >= 20) {
            lastLook = now;
            if (ProcessRunsImage(name)) watch->processSeen = true, started = now;
        }
        if (watch->processSeen && now - started >= 1000) return;
    }
}

TEST(UninstallSafety, TheTemporaryCopyCannotBeChangedBeforeItRuns) {
    InstalledState state;
    ASSERT_NO_FATAL_FAILURE(state = LayOutInstallation());
    ASSERT_TRUE(TemporaryCopies(TemporaryFolder()).empty());
    CopyWatch watch;
    std::thread watcher(WatchTemporaryCopy, TemporaryFolder(), &watch);
    UninstallOutcome outcome;
    // The watcher is stopped whatever happened, so no fatal failure returns early here.
    RunUninstaller(state.uninstaller, state.installFolder, &outcome);
    watch.stop = true;
    watcher.join();
    if (HasFatalFailure()) return;

    EXPECT_FALSE(watch.path.empty()) << "the temporary copy was never seen";
    EXPECT_TRUE(watch.processSeen) << "the temporary copy's process was never seen";
    EXPECT_GT(watch.attempts, 0);
    for (const std::string& breach : watch.breaches) ADD_FAILURE() << watch.path << " was " << breach;
    EXPECT_TRUE(outcome.boxes.empty());
    EXPECT_EQ(outcome.exitCode, 0u);
    EXPECT_EQ(outcome.done, "Done uninstalling Tarnix FTP.");
    ExpectRemoved(state);
}

// ---------------------------------------------------------------------------
// One installer or uninstaller at a time.

// program, started while the uninstaller waits at its confirmation, says
// so (captioned with its own name) and ends; the uninstaller then goes on.
void CheckSecondSetupTurnedAway(std::string (*program)(const InstalledState& state), const char* caption) {
    InstalledState state;
    ASSERT_NO_FATAL_FAILURE(state = LayOutInstallation());
    UninstallerRun first;
    ASSERT_NO_FATAL_FAILURE(first.StartToConfirmation(state.uninstaller, state.installFolder));

    StartedProcess second = StartProgram(Quoted(program(state)), state.installFolder);
    ASSERT_NE(second.process, nullptr);
    HWND box = WaitForTopLevelWhere([](HWND) { return true; }, second.id, kStartMs);
    MessageBoxFacts facts;
    if (box) facts = ReadMessageBox(box), SendCommand(box, IDOK);
    DWORD exitCode = 0xDEAD;
    bool ended = WaitForProcessEnd(second, kStartMs, &exitCode);
    EndProcess(second);
    ASSERT_NE(box, nullptr) << "the second program showed nothing";
    EXPECT_EQ(facts.caption, caption);
    EXPECT_EQ(facts.text, kAlreadyRunning);
    EXPECT_EQ(ButtonIds(facts), std::vector<int>{IDOK});
    EXPECT_TRUE(ended) << "the second program did not end on OK";
    EXPECT_EQ(exitCode, 1u);

    UninstallOutcome outcome;
    ASSERT_NO_FATAL_FAILURE(first.ConfirmAndFollow(PressOk, &outcome));
    EXPECT_TRUE(outcome.boxes.empty());
    EXPECT_EQ(outcome.exitCode, 0u);
    EXPECT_EQ(outcome.done, "Done uninstalling Tarnix FTP.");
    ExpectRemoved(state);
}

TEST(UninstallSafety, ASecondSetupWhileTheUninstallerAsksIsTurnedAway) {
    const struct {
        const char* name;
        std::string (*program)(const InstalledState& state);
        const char* caption;  // the program's name
    } cases[] = {
        {"a second Uninstall.exe", [](const InstalledState& s) { return s.uninstaller; }, "Uninstall"},
        {"the installer", [](const InstalledState&) { return BuildFile("dist\\Setup.exe"); }, "Setup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NO_FATAL_FAILURE(CheckSecondSetupTurnedAway(c.program, c.caption));
    }
}
}  // namespace
