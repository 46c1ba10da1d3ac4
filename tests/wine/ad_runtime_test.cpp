// The advertising runtime under Wine: its licence dialog, the probe and the
// deployment into the System folder, against the stand-in runtime built in
// sample/ (AdImage.dll 2.10.0.3 in the payload; 2.9.0.700 as the older one).
// The engine runs inside EngineHost.exe, which probes and applies the
// availability rule as the options page does.
#include <gtest/gtest.h>
#include <windows.h>
#include <prsht.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/wine/driver/files.h"
#include "tests/wine/driver/installed_state.h"
#include "tests/wine/driver/message_box.h"
#include "tests/wine/driver/process.h"
#include "tests/wine/driver/registry.h"
#include "tests/wine/driver/screenshot.h"
#include "tests/wine/driver/test_environment.h"
#include "tests/wine/driver/windows.h"
#include "tests/wine/driver/wizard.h"

namespace {
using Bytes = std::vector<unsigned char>;

// In the order of payload elements 6 to 10.
const char* const kRuntimeFiles[] = {"AdImage.dll", "IPCClient.dll", "msipcsv.exe", "tfde.dll", "htmdeng.exe"};
const char kInstallFolder[] = "C:\\Program Files\\TarnixFTP\\";
const char kSetupParameters[] = "-install -sid=749-name=TarnixFTP";
const char kSessionManager[] = "System\\CurrentControlSet\\Control\\Session Manager";
const char kProductKey[] = "Software\\Quenmoor\\Tarnix FTP";

// The probe's results.
const int kAbsent = 0, kOlderInstalled = 1, kNewerInstalled = 2, kSameInstalled = 3, kNotCarried = 4;


std::string SystemFile(const std::string& name) { return SystemFolder() + name; }

// The stand-ins as built: the setup program sits in the build folder, the
// rest in its ad_runtime folder.
std::string StandIn(const std::string& name) {
    return name == "msipcsv.exe" ? BuildFile(name) : BuildFile("ad_runtime\\" + name);
}

Bytes PayloadFile(int index) { return ReadFileBytes(StandIn(kRuntimeFiles[index])); }

std::string Lowered(std::string text) {
    CharLowerBuffA(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

// Line ends as the control may give them back.
std::string WithoutCarriageReturns(const std::string& text) {
    std::string plain;
    for (char c : text)
        if (c != '\r') plain += c;
    return plain;
}

enum class Answer { Agree, Disagree, Escape, CloseBox };

struct LicenceDialog {
    bool shown = false;
    std::string agree, disagree, text, textClass;
    bool agreeIsDefault = false, textReadOnly = false;
};

struct AdRun {
    LicenceDialog dialog;
    DWORD exitCode = 0xDEAD;
    std::string message;  // the text of any message box shown
    int probeResult = -1;
    int choice = -1;
};

struct AdRunOptions {
    int elements = 11;
    Answer answer = Answer::Agree;
    std::map<int, std::string> elementFiles;  // element number -> another file
    std::string host;                         // another copy of EngineHost.exe
    std::string currentFolder;                // the host's current folder at start
};

LicenceDialog ReadLicenceDialog(HWND dialog) {
    LicenceDialog read;
    read.shown = true;
    read.agree = GetControlText(dialog, IDOK);
    read.disagree = GetControlText(dialog, IDCANCEL);
    read.agreeIsDefault = (WindowStyle(GetDlgItem(dialog, IDOK)) & 0x0F) == BS_DEFPUSHBUTTON;
    HWND text = GetDlgItem(dialog, 1000);
    read.textClass = WindowClassName(text);
    read.textReadOnly = (WindowStyle(text) & ES_READONLY) != 0;
    read.text = ControlText(text);
    return read;
}

void AnswerDialog(HWND dialog, Answer answer) {
    switch (answer) {
        case Answer::Agree: PressButton(dialog, IDOK); break;
        case Answer::Disagree: PressButton(dialog, IDCANCEL); break;
        case Answer::Escape: PressKey(dialog, VK_ESCAPE); break;
        case Answer::CloseBox: PressCloseBox(dialog); break;
    }
}

std::vector<std::string> ReportLines(const std::string& path) { return ReadLines(path, 5); }

// Runs the engine with the advertising choice, answers the licence dialog
// (if it comes) and any message box, and reads the host's report.
AdRun RunWithAdRuntime(const AdRunOptions& options = AdRunOptions()) {
    const std::string report = MakeScratchDirectory("ad-report") + "report.txt";
    DeleteFileA(report.c_str());
    SetEnvironmentVariableA("ENGINE_AD_CHOICE", "0");
    SetEnvironmentVariableA("ENGINE_REPORT", report.c_str());
    for (const auto& element : options.elementFiles)
        SetEnvironmentVariableA(("ENGINE_ELEMENT_" + std::to_string(element.first)).c_str(), element.second.c_str());

    AdRun run;
    const std::string host = options.host.empty() ? BuildFile("EngineHost.exe") : options.host;
    StartedProcess started = StartProgram("\"" + host + "\" " + std::to_string(options.elements) + " " +
                                              kInstallFolder, options.currentFolder);
    EXPECT_NE(started.process, nullptr);
    bool answered = false;
    WaitUntil([&] {
        if (!answered) {
            if (HWND dialog = WaitForWindow("Aureate EULA", "#32770", started.id, 0)) {
                run.dialog = ReadLicenceDialog(dialog);
                AnswerDialog(dialog, options.answer);
                answered = true;
            }
        }
        if (HWND box = WaitForMessageBox("EngineHost", started.id, 0)) {
            run.message = MessageBoxText(box);
            SendCommand(box, IDOK);
        }
        return WaitForSingleObject(started.process, 0) == WAIT_OBJECT_0;
    }, 60000);
    EXPECT_TRUE(WaitForProcessEnd(started, 1000, &run.exitCode)) << "the engine did not end";
    EndProcess(started);

    SetEnvironmentVariableA("ENGINE_AD_CHOICE", nullptr);
    SetEnvironmentVariableA("ENGINE_REPORT", nullptr);
    for (const auto& element : options.elementFiles)
        SetEnvironmentVariableA(("ENGINE_ELEMENT_" + std::to_string(element.first)).c_str(), nullptr);

    std::vector<std::string> lines = ReportLines(report);
    run.probeResult = lines[3].empty() ? -1 : std::stoi(lines[3]);
    run.choice = lines[4].empty() ? -1 : std::stoi(lines[4]);
    return run;
}

// One runtime file as found in the System folder.
struct FileState {
    bool exists = false;
    Bytes bytes;
    FILETIME written = {};
};

FileState StateOf(const std::string& path) {
    FileState state;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return state;
    state.exists = true;
    state.written = data.ftLastWriteTime;
    state.bytes = ReadFileBytes(path);
    return state;
}

// The five files and their ".del" names, to prove that nothing was touched.
std::map<std::string, FileState> SystemFolderSnapshot() {
    std::map<std::string, FileState> snapshot;
    for (const char* name : kRuntimeFiles) {
        snapshot[name] = StateOf(SystemFile(name));
        snapshot[std::string(name) + ".del"] = StateOf(SystemFile(std::string(name) + ".del"));
    }
    return snapshot;
}

void ExpectUntouched(const std::map<std::string, FileState>& before) {
    for (const auto& entry : SystemFolderSnapshot()) {
        const FileState& was = before.at(entry.first);
        EXPECT_EQ(entry.second.exists, was.exists) << entry.first;
        EXPECT_TRUE(entry.second.bytes == was.bytes) << entry.first << " changed";
        EXPECT_EQ(CompareFileTime(&entry.second.written, &was.written), 0) << entry.first << " was rewritten";
    }
}

// An installed runtime: the given AdImage.dll, and for the other four files
// either the stand-ins or texts that tell the old files from the new.
void InstallRuntime(const std::string& adImage, bool oldCompanions) {
    ASSERT_TRUE(CopyFileA(StandIn(adImage).c_str(), SystemFile("AdImage.dll").c_str(), FALSE)) << adImage;
    for (int i = 1; i < 5; ++i) {
        if (oldCompanions) ASSERT_TRUE(WriteTextFile(SystemFile(kRuntimeFiles[i]), std::string("old ") + kRuntimeFiles[i]));
        else ASSERT_TRUE(CopyFileA(StandIn(kRuntimeFiles[i]).c_str(), SystemFile(kRuntimeFiles[i]).c_str(), FALSE));
    }
}

Bytes OldBytes(int index, const std::string& adImage) {
    return index == 0 ? ReadFileBytes(StandIn(adImage)) : TextBytes(std::string("old ") + kRuntimeFiles[index]);
}

void ExpectPayloadFilesInTheSystemFolder() {
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(ReadFileBytes(SystemFile(kRuntimeFiles[i])) == PayloadFile(i)) << kRuntimeFiles[i] << " differs";
}

void ExpectNoAsideFiles() {
    for (const char* name : kRuntimeFiles) EXPECT_FALSE(FileExists(SystemFile(std::string(name) + ".del"))) << name;
}

// The renames scheduled for the next restart as (source, target) pairs,
// lower-cased, without the "\\??\\" prefix (and the "!" that asks to
// replace an existing target); an empty target deletes the source.
std::vector<std::pair<std::string, std::string>> PendingRenames() {
    RegistryValue value = ReadRegistryValue(HKEY_LOCAL_MACHINE, kSessionManager, "PendingFileRenameOperations");
    std::vector<std::string> strings;
    std::string current;
    for (BYTE b : value.bytes) {
        if (b) current += static_cast<char>(b);
        else strings.push_back(current), current.clear();
    }
    auto plain = [](std::string path) {
        if (!path.empty() && path[0] == '!') path = path.substr(1);
        if (path.compare(0, 4, "\\??\\") == 0) path = path.substr(4);
        return Lowered(path);
    };
    std::vector<std::pair<std::string, std::string>> renames;
    for (size_t i = 0; i + 1 < strings.size(); i += 2) renames.emplace_back(plain(strings[i]), plain(strings[i + 1]));
    return renames;
}

// The deletions scheduled for the next restart: the sources of the pending
// renames whose target is empty.
std::vector<std::string> PendingDeletions() {
    std::vector<std::string> deletions;
    for (const auto& rename : PendingRenames())
        if (rename.second.empty()) deletions.push_back(rename.first);
    return deletions;
}

void ExpectDeletionsScheduledForEveryAsideName() {
    std::vector<std::string> pending = PendingDeletions();
    for (const char* name : kRuntimeFiles) {
        std::string aside = Lowered(SystemFile(std::string(name) + ".del"));
        EXPECT_NE(std::find(pending.begin(), pending.end(), aside), pending.end()) << aside << " is not scheduled";
    }
}

void ExpectNothingScheduled() { EXPECT_TRUE(PendingDeletions().empty()); }

// The setup program runs on its own; wait for the line it writes per start.
void ExpectSetupStartedFromTheSystemFolder() {
    EXPECT_TRUE(WaitUntil([] { return AdRuntimeCalls().find(kSetupParameters) != std::string::npos; }, 30000))
        << "calls: " << AdRuntimeCalls();
    std::string calls = Lowered(AdRuntimeCalls());
    std::string line = calls.substr(0, calls.find("\r\n"));
    EXPECT_NE(line.find(Lowered(SystemFile("msipcsv.exe"))), std::string::npos) << line;
    // Exactly the parameters at the end, with no blank before "-name=".
    const std::string parameters = Lowered(kSetupParameters);
    EXPECT_TRUE(line.size() > parameters.size() &&
                line.compare(line.size() - parameters.size(), parameters.size(), parameters) == 0)
        << line;
    EXPECT_EQ(calls.find("\r\n") + 2, calls.size()) << "started more than once: " << calls;
}

void ExpectProbeLeftNothing() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((std::string(temp) + "Dll*").c_str(), &found);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "left in the temporary folder: " << found.cFileName;
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
}

void ExpectLicenceDialog(const LicenceDialog& dialog, const std::string& text) {
    EXPECT_TRUE(dialog.shown);
    EXPECT_EQ(dialog.agree, "I &Agree");
    EXPECT_EQ(dialog.disagree, "I Disagree");
    EXPECT_TRUE(dialog.agreeIsDefault);
    EXPECT_EQ(Lowered(dialog.textClass), "richedit");
    EXPECT_TRUE(dialog.textReadOnly);
    EXPECT_EQ(WithoutCarriageReturns(dialog.text), WithoutCarriageReturns(text));
}

std::string SampleLicence() {
    Bytes bytes = ReadFileBytes(SourceFile("sample\\AdRuntimeLicence.txt"));
    return std::string(bytes.begin(), bytes.end());
}

void ExpectProductInstalled() {
    EXPECT_TRUE(FileExists(std::string(kInstallFolder) + "Uninstall.exe"));
    EXPECT_TRUE(FileExists(std::string(kInstallFolder) + "WhatsNew.htm"));
    EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, kProductKey));
}

TEST(AdRuntime, NoRuntimeInstalledDeploysTheFiveFilesAndStartsTheSetupProgram) {
    ASSERT_FALSE(FileExists(SystemFile("AdImage.dll")));
    AdRun run = RunWithAdRuntime();
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.message, "");
    EXPECT_EQ(run.probeResult, kAbsent);
    EXPECT_EQ(run.choice, 0);
    ExpectLicenceDialog(run.dialog, SampleLicence());
    ExpectPayloadFilesInTheSystemFolder();
    ExpectNoAsideFiles();
    ExpectNothingScheduled();
    ExpectSetupStartedFromTheSystemFolder();
    ExpectProductInstalled();
}

TEST(AdRuntime, OlderRuntimeIsMovedAsideScheduledForDeletionAndReplaced) {
    ASSERT_NO_FATAL_FAILURE(InstallRuntime("AdImage-older.dll", true));
    AdRun run = RunWithAdRuntime();
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.message, "");
    EXPECT_EQ(run.probeResult, kOlderInstalled);
    ExpectLicenceDialog(run.dialog, SampleLicence());
    for (int i = 0; i < 5; ++i) {
        std::string aside = SystemFile(std::string(kRuntimeFiles[i]) + ".del");
        EXPECT_TRUE(ReadFileBytes(aside) == OldBytes(i, "AdImage-older.dll")) << aside << " does not hold the old file";
    }
    ExpectPayloadFilesInTheSystemFolder();
    ExpectDeletionsScheduledForEveryAsideName();
    ExpectSetupStartedFromTheSystemFolder();
    ExpectProbeLeftNothing();
    ExpectProductInstalled();
}

TEST(AdRuntime, SameOrNewerRuntimeIsLeftAloneButTheSetupProgramStarts) {
    const struct {
        const char* name;
        const char* payloadImage;  // the payload's AdImage.dll
        int probeResult;
    } cases[] = {
        {"the same version", "AdImage.dll", kSameInstalled},
        {"a newer version", "AdImage-older.dll", kNewerInstalled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(InstallRuntime("AdImage.dll", false));
        DeleteFileA(SystemFile("msipcsv-calls.txt").c_str());
        const auto before = SystemFolderSnapshot();

        AdRunOptions options;
        options.elementFiles[6] = StandIn(c.payloadImage);
        AdRun run = RunWithAdRuntime(options);
        EXPECT_EQ(run.exitCode, 1u);
        EXPECT_EQ(run.message, "");
        EXPECT_EQ(run.probeResult, c.probeResult);
        ExpectLicenceDialog(run.dialog, SampleLicence());
        ExpectSetupStartedFromTheSystemFolder();
        ExpectUntouched(before);
        ExpectNothingScheduled();
        ExpectProbeLeftNothing();
        ExpectProductInstalled();
    }
}

// A library that is not a usable runtime counts as none: the five files are
// written over whatever is there, without renaming.
TEST(AdRuntime, UnusableInstalledLibraryIsWrittenOverInPlace) {
    for (const char* installed : {"AdImage-no-export.dll", "AdImage-unversioned.dll"}) {
        SCOPED_TRACE(installed);
        ASSERT_NO_FATAL_FAILURE(InstallRuntime(installed, true));
        DeleteFileA(SystemFile("msipcsv-calls.txt").c_str());
        AdRun run = RunWithAdRuntime();
        EXPECT_EQ(run.exitCode, 1u);
        EXPECT_EQ(run.probeResult, kAbsent);
        ExpectPayloadFilesInTheSystemFolder();
        ExpectNoAsideFiles();
        ExpectNothingScheduled();
        ExpectSetupStartedFromTheSystemFolder();
        ExpectProbeLeftNothing();
    }
}

// A ".del" from an earlier replacement (before a restart) makes that rename
// fail: the new file is then written over the old one in place.
TEST(AdRuntime, AsideNameLeftFromAnEarlierReplacement) {
    ASSERT_NO_FATAL_FAILURE(InstallRuntime("AdImage-older.dll", true));
    ASSERT_TRUE(WriteTextFile(SystemFile("AdImage.dll.del"), "left from an earlier replacement"));
    AdRun run = RunWithAdRuntime();
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.message, "");
    EXPECT_EQ(run.probeResult, kOlderInstalled);
    EXPECT_EQ(ReadFileBytes(SystemFile("AdImage.dll.del")), TextBytes("left from an earlier replacement"));
    for (int i = 1; i < 5; ++i) {
        std::string aside = SystemFile(std::string(kRuntimeFiles[i]) + ".del");
        EXPECT_TRUE(ReadFileBytes(aside) == OldBytes(i, "AdImage-older.dll")) << aside;
    }
    ExpectPayloadFilesInTheSystemFolder();
    // The four moved aside by this run go at the next start; the one left
    // from before was scheduled by the run that made it.
    std::vector<std::string> pending = PendingDeletions();
    for (int i = 1; i < 5; ++i) {
        std::string aside = Lowered(SystemFile(std::string(kRuntimeFiles[i]) + ".del"));
        EXPECT_NE(std::find(pending.begin(), pending.end(), aside), pending.end()) << aside << " is not scheduled";
    }
    ExpectSetupStartedFromTheSystemFolder();
}

// A runtime file held open by a running program can be neither renamed nor
// written: it keeps its installed version until the next start, when the
// new file, whole beside it, replaces it; the installation succeeds.
TEST(AdRuntime, RuntimeFileInUseIsReplacedAtTheNextStart) {
    ASSERT_NO_FATAL_FAILURE(InstallRuntime("AdImage-older.dll", true));
    HANDLE inUse = CreateFileA(SystemFile("tfde.dll").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(inUse, INVALID_HANDLE_VALUE);
    AdRun run = RunWithAdRuntime();
    CloseHandle(inUse);
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.message, "");
    EXPECT_EQ(ReadFileBytes(SystemFile("tfde.dll")), TextBytes("old tfde.dll"));
    EXPECT_TRUE(ReadFileBytes(SystemFile("tfde.dll.new")) == PayloadFile(3));
    for (int i : {0, 1, 2, 4})
        EXPECT_TRUE(ReadFileBytes(SystemFile(kRuntimeFiles[i])) == PayloadFile(i)) << kRuntimeFiles[i];
    // The pending replacement: tfde.dll.new over tfde.dll at the next start.
    const auto replacement = std::make_pair(Lowered(SystemFile("tfde.dll.new")), Lowered(SystemFile("tfde.dll")));
    const auto renames = PendingRenames();
    EXPECT_NE(std::find(renames.begin(), renames.end(), replacement), renames.end());
    ExpectSetupStartedFromTheSystemFolder();
    ExpectProductInstalled();
}

// A new runtime file that cannot be written (here a folder has its
// temporary name) fails the installation with a message naming it, and
// nothing of the installed runtime is touched.
TEST(AdRuntime, ANewFileThatCannotBeWrittenLeavesTheInstalledRuntimeAndFails) {
    ASSERT_NO_FATAL_FAILURE(InstallRuntime("AdImage-older.dll", true));
    ASSERT_TRUE(CreateDirectoryA(SystemFile("tfde.dll.new").c_str(), nullptr));
    const auto before = SystemFolderSnapshot();
    AdRun run = RunWithAdRuntime();
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.probeResult, kOlderInstalled);
    EXPECT_EQ(run.message, "TarnixFTP was not sucessfully installed, please make sure that TarnixFTP is not running "
                           "and try again.\n\n" + SystemFile("tfde.dll.new") + "\n" +
                               SystemMessageFor(ERROR_ACCESS_DENIED));
    ExpectUntouched(before);
    for (const char* name : kRuntimeFiles)
        if (lstrcmpA(name, "tfde.dll") != 0) EXPECT_FALSE(FileExists(SystemFile(std::string(name) + ".new"))) << name;
    ExpectNothingScheduled();
    EXPECT_EQ(AdRuntimeCalls(), "");
    // The product went in first, recorded, so that its uninstaller can
    // remove it; the failure is said all the same.
    ExpectProductInstalled();
}

// What a stopped run left is finished before the probe looks: new files
// that were all whole (the marker says so) go into place; a write that was
// cut short leaves nothing but what is deleted.
TEST(AdRuntime, WhatAStoppedRunLeftIsFinishedFirst) {
    const struct {
        const char* name;
        bool allWrittenWithMarker;
        int probeResult;
    } cases[] = {
        {"stopped while moving the new files into place", true, kSameInstalled},
        {"stopped while writing the new files", false, kOlderInstalled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : kRuntimeFiles) DeleteFileA(SystemFile(std::string(name) + ".del").c_str());
        // The setup program the case before started may still be running.
        ASSERT_TRUE(WaitUntil([] { return DeleteFileA(SystemFile("msipcsv.exe").c_str()) ||
                                          GetLastError() == ERROR_FILE_NOT_FOUND; }, 30000));
        ASSERT_NO_FATAL_FAILURE(InstallRuntime("AdImage-older.dll", true));
        if (c.allWrittenWithMarker) {
            for (int i = 0; i < 5; ++i)
                ASSERT_TRUE(WriteFileBytes(SystemFile(std::string(kRuntimeFiles[i]) + ".new"), PayloadFile(i)));
            ASSERT_TRUE(WriteTextFile(SystemFile("AdImage.dll.replacing"), ""));
            // The first file moved aside, the new one not yet in its place.
            ASSERT_TRUE(MoveFileA(SystemFile("AdImage.dll").c_str(), SystemFile("AdImage.dll.del").c_str()));
        } else {
            ASSERT_TRUE(WriteTextFile(SystemFile("AdImage.dll.new"), "the start of a new file"));
        }
        AdRun run = RunWithAdRuntime();
        EXPECT_EQ(run.exitCode, 1u);
        EXPECT_EQ(run.message, "");
        EXPECT_EQ(run.probeResult, c.probeResult);
        ExpectPayloadFilesInTheSystemFolder();
        for (int i = 0; i < 5; ++i) {
            std::string aside = SystemFile(std::string(kRuntimeFiles[i]) + ".del");
            EXPECT_TRUE(ReadFileBytes(aside) == OldBytes(i, "AdImage-older.dll")) << aside;
            EXPECT_FALSE(FileExists(SystemFile(std::string(kRuntimeFiles[i]) + ".new"))) << kRuntimeFiles[i];
        }
        EXPECT_FALSE(FileExists(SystemFile("AdImage.dll.replacing")));
    }
}

// Stopped from outside while it replaces the runtime, the installer leaves
// under every name a whole old or a whole new file, or, between the two
// renames of one file, nothing but a whole new file beside it and the marker
// that lets the next run finish; the next run makes the runtime whole.
TEST(AdRuntime, AStopWhileTheRuntimeIsReplacedIsFinishedByTheNextRun) {
    ASSERT_NO_FATAL_FAILURE(InstallRuntime("AdImage-older.dll", true));
    SetEnvironmentVariableA("ENGINE_AD_CHOICE", "0");
    StartedProcess started =
        StartProgram("\"" + BuildFile("EngineHost.exe") + "\" 11 " + std::string(kInstallFolder));
    HWND dialog = WaitForWindow("Aureate EULA", "#32770", started.id, 30000);
    SetEnvironmentVariableA("ENGINE_AD_CHOICE", nullptr);
    ASSERT_NE(dialog, nullptr);
    PressButton(dialog, IDOK);
    WaitUntil([] {
        for (const char* name : kRuntimeFiles)
            if (FileExists(SystemFile(std::string(name) + ".new"))) return true;
        return false;
    }, 30000);
    EndProcess(started);

    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(kRuntimeFiles[i]);
        bool found = false;
        Bytes now = ReadFileBytes(SystemFile(kRuntimeFiles[i]), &found);
        if (found) {
            EXPECT_TRUE(now == OldBytes(i, "AdImage-older.dll") || now == PayloadFile(i));
        } else {
            EXPECT_TRUE(ReadFileBytes(SystemFile(std::string(kRuntimeFiles[i]) + ".new")) == PayloadFile(i));
            EXPECT_TRUE(FileExists(SystemFile("AdImage.dll.replacing")));
        }
    }
    AdRun run = RunWithAdRuntime();
    EXPECT_EQ(run.exitCode, 1u);
    ExpectPayloadFilesInTheSystemFolder();
    for (const char* name : kRuntimeFiles) EXPECT_FALSE(FileExists(SystemFile(std::string(name) + ".new"))) << name;
    EXPECT_FALSE(FileExists(SystemFile("AdImage.dll.replacing")));
}

// The choice is offered only when the payload holds what it will read; an
// unavailable choice installs the product alone, without any dialog.
TEST(AdRuntime, ChoiceAvailableOnlyWhenThePayloadHoldsWhatItReads) {
    const struct {
        const char* name;
        int elements;
        const char* installed;  // AdImage.dll in the System folder, or null
        int probeResult;
        bool available;
    } cases[] = {
        {"product files only, no runtime", 5, nullptr, kAbsent, false},
        {"product files only, a runtime installed", 5, "AdImage.dll", kNotCarried, false},
        {"licence without the files, no runtime", 6, nullptr, kAbsent, false},
        {"licence without the files, a runtime installed", 6, "AdImage.dll", kNotCarried, true},
        {"licence and the library only, an older runtime", 7, "AdImage-older.dll", kOlderInstalled, false},
        {"licence and the library only, the same runtime", 7, "AdImage.dll", kSameInstalled, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : kRuntimeFiles) DeleteFileA(SystemFile(name).c_str());
        DeleteFileA(SystemFile("msipcsv-calls.txt").c_str());
        if (c.installed) ASSERT_NO_FATAL_FAILURE(InstallRuntime(c.installed, false));
        const auto before = SystemFolderSnapshot();

        AdRunOptions options;
        options.elements = c.elements;
        AdRun run = RunWithAdRuntime(options);
        EXPECT_EQ(run.exitCode, 1u);
        EXPECT_EQ(run.message, "");
        EXPECT_EQ(run.probeResult, c.probeResult);
        EXPECT_EQ(run.choice, c.available ? 0 : 1);
        EXPECT_EQ(run.dialog.shown, c.available);
        ExpectUntouched(before);
        if (c.available) ExpectSetupStartedFromTheSystemFolder();
        else EXPECT_EQ(AdRuntimeCalls(), "");
        ExpectProductInstalled();
    }
}

// Declining in any of the three ways ends the installation silently with
// nothing written, neither the runtime nor the product.
TEST(AdRuntime, DecliningInstallsNothingAndSaysNothing) {
    for (Answer answer : {Answer::Disagree, Answer::Escape, Answer::CloseBox}) {
        SCOPED_TRACE(static_cast<int>(answer));
        AdRunOptions options;
        options.answer = answer;
        AdRun run = RunWithAdRuntime(options);
        EXPECT_TRUE(run.dialog.shown);
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_EQ(run.message, "");
        for (const char* name : kRuntimeFiles) EXPECT_FALSE(FileExists(SystemFile(name))) << name;
        EXPECT_FALSE(DirectoryExists("C:\\Program Files\\TarnixFTP"));
        EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, kProductKey));
        EXPECT_EQ(AdRuntimeCalls(), "");
    }
}

// The text ends at the element's end or at its first NUL; an empty text can
// still be accepted.
TEST(AdRuntime, LicenceTextEndsAtTheElementOrItsFirstNul) {
    const struct {
        const char* name;
        std::string element;
        std::string shown;
    } cases[] = {
        {"empty", "", ""},
        {"holding a NUL", std::string("Shown up to here.") + '\0' + "Never shown.", "Shown up to here."},
        {"without a final line end", "One line", "One line"},
    };
    const std::string folder = MakeScratchDirectory("ad-licences");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string licence = folder + "licence.txt";
        ASSERT_TRUE(WriteFileBytes(licence, Bytes(c.element.begin(), c.element.end())));
        for (const char* name : kRuntimeFiles) DeleteFileA(SystemFile(name).c_str());
        AdRunOptions options;
        options.elementFiles[5] = licence;
        AdRun run = RunWithAdRuntime(options);
        EXPECT_EQ(run.exitCode, 1u);
        ExpectLicenceDialog(run.dialog, c.shown);
        ExpectPayloadFilesInTheSystemFolder();
    }
}

// A library named like the runtime's, planted beside the installer or in
// its current folder, is never loaded (its initialisation would run with the
// installer's rights), and a planted setup program is never started.
TEST(AdRuntime, PlantedLibraryAndSetupProgramAreNeverUsed) {
    const std::string beside = MakeScratchDirectory("planted-beside");
    const std::string current = MakeScratchDirectory("planted-current");
    const std::string host = CopyInto(BuildFile("EngineHost.exe"), beside, "EngineHost.exe");
    for (const std::string& folder : {beside, current}) {
        ASSERT_TRUE(CopyFileA(StandIn("AdImage-planted.dll").c_str(), (folder + "adimage.dll").c_str(), FALSE));
        ASSERT_TRUE(CopyFileA(BuildFile("msipcsv.exe").c_str(), (folder + "msipcsv.exe").c_str(), FALSE));
    }

    AdRunOptions options;
    options.host = host;
    options.currentFolder = current;
    AdRun run = RunWithAdRuntime(options);
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.probeResult, kAbsent);  // the planted 9.0.0.0 would have made it "newer installed"
    ExpectPayloadFilesInTheSystemFolder();
    ExpectSetupStartedFromTheSystemFolder();
    for (const std::string& folder : {beside, current}) {
        EXPECT_FALSE(FileExists(folder + "adimage-planted-loaded.txt")) << "loaded from " << folder;
        EXPECT_FALSE(FileExists(folder + "msipcsv-calls.txt")) << "started from " << folder;
    }
}

// The planted stand-in itself works: loaded, it leaves its mark. Without
// this, the test above could pass with a stand-in that records nothing.
TEST(AdRuntime, PlantedStandInRecordsBeingLoaded) {
    const std::string folder = MakeScratchDirectory("planted-self-check");
    const std::string library = CopyInto(StandIn("AdImage-planted.dll"), folder, "adimage.dll");
    HMODULE loaded = LoadLibraryA(library.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(GetProcAddress(loaded, "Initialize"), nullptr);
    EXPECT_NE(GetProcAddress(loaded, "StartMessaging"), nullptr);
    FreeLibrary(loaded);
    EXPECT_TRUE(FileExists(folder + "adimage-planted-loaded.txt"));
}

// Through the real installer, as a user goes: Next, the advertising choice
// as it comes (available and chosen), Finish, and then the licence dialog,
// modal over the wizard. Returns the dialog, or null (a failure noted).
HWND WizardUpToTheLicence(const StartedProcess& started, HWND* sheet) {
    *sheet = WaitForWizardSheet(started.id, 30000);
    if (!*sheet) {
        ADD_FAILURE() << "no wizard";
        return nullptr;
    }
    PostMessageA(*sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
    HWND options = nullptr;
    if (!WaitUntil([&] { return (options = CurrentWizardPage(*sheet)) && GetDlgItem(options, 1022); }, 30000)) {
        ADD_FAILURE() << "the options page did not come";
        return nullptr;
    }
    HWND adSupported = GetDlgItem(options, 1022);
    EXPECT_TRUE(IsWindowEnabled(adSupported));
    EXPECT_EQ(SendMessageA(adSupported, BM_GETCHECK, 0, 0), BST_CHECKED);
    PostMessageA(*sheet, PSM_PRESSBUTTON, PSBTN_FINISH, 0);

    HWND licence = WaitForWindow("Aureate EULA", "#32770", started.id, 30000);
    if (!licence) {
        ADD_FAILURE() << "no licence dialog";
        return nullptr;
    }
    ExpectLicenceDialog(ReadLicenceDialog(licence), SampleLicence());
    EXPECT_FALSE(IsWindowEnabled(*sheet)) << "the wizard takes input under the licence dialog";
    return licence;
}

TEST(AdRuntime, DefaultPathThroughTheWizardInstallsTheRuntime) {
    StartedProcess started = StartProgram("\"" + BuildFile("dist\\Setup.exe") + "\"");
    ASSERT_NE(started.process, nullptr);
    HWND sheet = nullptr;
    HWND licence = WizardUpToTheLicence(started, &sheet);
    if (!licence) EndProcess(started);
    ASSERT_NE(licence, nullptr);
    std::string error;
    EXPECT_TRUE(SaveScreenshot("ad-runtime-licence", &error)) << error;
    PressButton(licence, IDOK);

    // The runtime is in place before the finish dialog comes.
    HWND finish = WaitForWindow("Finished installation", "#32770", started.id, 30000);
    EXPECT_NE(finish, nullptr);
    ExpectPayloadFilesInTheSystemFolder();
    ExpectSetupStartedFromTheSystemFolder();
    ExpectProductInstalled();
    if (finish) PressCloseBox(finish);
    EXPECT_TRUE(WaitForProcessEnd(started, 30000)) << "the installer did not end";
    EndProcess(started);
}

TEST(AdRuntime, DisagreeingInTheWizardClosesItWithNothingInstalled) {
    StartedProcess started = StartProgram("\"" + BuildFile("dist\\Setup.exe") + "\"");
    ASSERT_NE(started.process, nullptr);
    HWND sheet = nullptr;
    HWND licence = WizardUpToTheLicence(started, &sheet);
    if (!licence) EndProcess(started);
    ASSERT_NE(licence, nullptr);
    PressButton(licence, IDCANCEL);

    // No message on the way out: any dialog of the process after the licence
    // would be one.
    std::string shown;
    bool ended = WaitUntil([&] {
        for (HWND window : TopLevelWindows(started.id))
            if (WindowClassName(window) == "#32770" && window != sheet && window != licence) shown = WindowText(window);
        return WaitForSingleObject(started.process, 0) == WAIT_OBJECT_0;
    }, 30000);
    EXPECT_TRUE(ended) << "the wizard did not close";
    EXPECT_EQ(shown, "");
    EndProcess(started);
    for (const char* name : kRuntimeFiles) EXPECT_FALSE(FileExists(SystemFile(name))) << name;
    EXPECT_FALSE(DirectoryExists("C:\\Program Files\\TarnixFTP"));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, kProductKey));
    EXPECT_EQ(AdRuntimeCalls(), "");
}
// Windows 98 ignores MoveFileEx's delayed deletion: the runtime's old files,
// moved aside, are named in WININIT.INI's [rename] section instead, and the
// file's other lines stay.
void ReportWindows98ToTheEngine() {
    ASSERT_TRUE(WriteRegistryValue(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\EngineHost.exe", "Version",
                                   REG_SZ, TextBytes(std::string("win98") + '\0')));
}

TEST(Windows98, RuntimeFilesMovedAsideAreDeletedThroughWininit) {
    ASSERT_NO_FATAL_FAILURE(ReportWindows98ToTheEngine());
    const std::string wininit = WindowsFolder() + "WININIT.INI";
    ASSERT_TRUE(WriteTextFile(wininit, "[rename]\r\nNUL=C:\\OLD.TMP\r\n[other]\r\nkey=value\r\n"));
    // An older runtime, which the installation moves aside.
    ASSERT_NO_FATAL_FAILURE(InstallRuntime("AdImage-older.dll", true));

    AdRun run = RunWithAdRuntime();
    EXPECT_EQ(run.exitCode, 1u);

    Bytes text = ReadFileBytes(wininit);
    std::string after(text.begin(), text.end());
    EXPECT_NE(after.find("NUL=C:\\OLD.TMP\r\n[other]\r\nkey=value\r\n"), std::string::npos) << after;
    EXPECT_NE(after.find("[rename]\r\n"), std::string::npos);
    for (const char* name : kRuntimeFiles) {
        std::string aside = SystemFile(std::string(name) + ".del");
        char shortPath[MAX_PATH] = {};
        ASSERT_NE(GetShortPathNameA(aside.c_str(), shortPath, MAX_PATH), 0u) << aside;
        EXPECT_NE(after.find(std::string("NUL=") + shortPath + "\r\n"), std::string::npos) << name << ":\n" << after;
    }
    // Nothing went to the NT family's list.
    RegistryValue pending = ReadRegistryValue(HKEY_LOCAL_MACHINE, kSessionManager, "PendingFileRenameOperations");
    EXPECT_FALSE(pending.found && !pending.bytes.empty());
}

// A WININIT.INI that cannot be read whole (another program holds it) is
// left exactly as it is: written without its lines, it would lose their
// pending operations.
TEST(Windows98, AWininitThatCannotBeReadIsLeftAlone) {
    ASSERT_NO_FATAL_FAILURE(ReportWindows98ToTheEngine());
    const std::string wininit = WindowsFolder() + "WININIT.INI";
    const std::string before = "[rename]\r\nNUL=C:\\OLD.TMP\r\n";
    ASSERT_TRUE(WriteTextFile(wininit, before));
    ASSERT_NO_FATAL_FAILURE(InstallRuntime("AdImage-older.dll", true));
    HANDLE held = CreateFileA(wininit.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    RunWithAdRuntime();
    CloseHandle(held);

    Bytes text = ReadFileBytes(wininit);
    EXPECT_EQ(std::string(text.begin(), text.end()), before);
    EXPECT_FALSE(FileExists(WindowsFolder() + "WININIT.NEW"));
}
}  // namespace
