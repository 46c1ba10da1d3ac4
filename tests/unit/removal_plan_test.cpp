#include "uninstall/removal_plan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/command_line.h"
#include "framework/argument_split.h"
#include "framework/string_functions.h"

namespace {
InstallRecordParts Record(const char* folder, const char* desktop, const char* programs) {
    InstallRecordParts record;
    record.installFolder = folder;
    record.desktopFolder = desktop;
    record.programsFolder = programs;
    return record;
}

std::string S(const CString& text) { return static_cast<const char*>(text); }

TEST(RemovalPlan, EverythingRecorded) {
    RemovalPlan plan = PlanRemoval(Record("C:\\Program Files\\TarnixFTP\\", "C:\\WINDOWS\\Desktop",
                                          "C:\\WINDOWS\\Start Menu\\Programs\\"));
    EXPECT_EQ(S(plan.installFolder), "C:\\Program Files\\TarnixFTP\\");
    std::vector<std::string> files;
    for (int i = 0; i < plan.fileCount; ++i) files.push_back(S(plan.files[i]));
    const std::string f = "C:\\Program Files\\TarnixFTP\\";
    EXPECT_EQ(files, (std::vector<std::string>{f + "TarnixFTP.exe", f + "EULA.txt", f + "VO3Zevade.htm",
                                               f + "VO3Zevade.txt", f + "SiteList.txs", f + "WhatsNew.htm",
                                               f + "WhatsNew.txt"}));
    EXPECT_EQ(S(plan.cacheFolder), f + "Cache");
    EXPECT_EQ(S(plan.cachePattern), f + "Cache\\*.tfc");
    EXPECT_EQ(S(plan.desktopShortcut), "C:\\WINDOWS\\Desktop\\TarnixFTP.lnk");
    EXPECT_EQ(S(plan.groupFolder), "C:\\WINDOWS\\Start Menu\\Programs\\TarnixFTP");
    EXPECT_EQ(S(plan.groupShortcuts[0]), "C:\\WINDOWS\\Start Menu\\Programs\\TarnixFTP\\TarnixFTP.lnk");
    EXPECT_EQ(S(plan.groupShortcuts[1]), "C:\\WINDOWS\\Start Menu\\Programs\\TarnixFTP\\Uninstall.lnk");
}

TEST(RemovalPlan, MissingBackslashesAreAddedAndEmptyFoldersMeanNoShortcuts) {
    RemovalPlan plan = PlanRemoval(Record("D:\\Tarnix", "", "C:\\Programs"));
    EXPECT_EQ(S(plan.installFolder), "D:\\Tarnix\\");
    EXPECT_EQ(S(plan.files[0]), "D:\\Tarnix\\TarnixFTP.exe");
    EXPECT_EQ(S(plan.desktopShortcut), "");
    EXPECT_EQ(S(plan.groupFolder), "C:\\Programs\\TarnixFTP");

    plan = PlanRemoval(Record("D:\\Tarnix\\", "C:\\Desktop", ""));
    EXPECT_EQ(S(plan.desktopShortcut), "C:\\Desktop\\TarnixFTP.lnk");
    EXPECT_EQ(S(plan.groupFolder), "");
}

TEST(RemovalPlan, AdRuntimeParameters) { EXPECT_EQ(S(AdRuntimeUninstallParameters()), "-uninstall -sid=749"); }

TEST(RemovalPlan, RecordedUninstallerPath) {
    EXPECT_EQ(S(RecordedUninstallerPath("C:\\Tarnix\\")), "C:\\Tarnix\\Uninstall.exe");
    EXPECT_EQ(S(RecordedUninstallerPath("C:\\Tarnix")), "C:\\Tarnix\\Uninstall.exe");
}

// What the cleanup run reads back from its arguments: the copy, the
// uninstaller's process handle and the uninstaller's path, as composed.
std::vector<std::string> Arguments(const CString& line) {
    std::vector<char> text(std::strlen(line) + 1);
    int count = SplitArguments(line, text.data());
    std::vector<std::string> arguments;
    for (const char* at = text.data(); count-- > 0; at += arguments.back().size() + 1) arguments.emplace_back(at);
    return arguments;
}

TEST(CleanupCommandLine, SplitsIntoThreePiecesWhateverThePathsHold) {
    const struct {
        const char* copy;
        long handle;
        const char* uninstaller;
        const char* line;
    } cases[] = {
        {"C:\\TEMP\\Del1A.tmp", 124, "C:\\Program Files\\TarnixFTP\\Uninstall.exe",
         "\"C:\\TEMP\\Del1A.tmp\" 124 \"C:\\Program Files\\TarnixFTP\\Uninstall.exe\""},
        {"C:\\Documents and Settings\\Jo\\Local Settings\\Temp\\Del2.tmp", 8, "C:\\T\\Uninstall.exe",
         "\"C:\\Documents and Settings\\Jo\\Local Settings\\Temp\\Del2.tmp\" 8 \"C:\\T\\Uninstall.exe\""},
        {"C:\\T\\Del3.tmp", 0, "C:\\U.exe", "\"C:\\T\\Del3.tmp\" 0 \"C:\\U.exe\""},
    };
    for (const auto& c : cases) {
        CString line = CleanupCommandLine(c.copy, c.handle, c.uninstaller);
        EXPECT_EQ(S(line), c.line);
        EXPECT_EQ(SplitCommandLine(line).count, 3) << c.line;
        const std::vector<std::string> arguments = Arguments(line);
        ASSERT_EQ(arguments.size(), 3u) << c.line;
        EXPECT_EQ(arguments[0], c.copy);
        EXPECT_EQ(ParseDecimal(arguments[1].c_str()), c.handle);
        EXPECT_EQ(arguments[2], c.uninstaller);
    }
}

TEST(CleanupCommandLine, ExtraArgumentsFollowAfterABlank) {
    EXPECT_EQ(S(CleanupCommandLine("C:\\T\\Del3.tmp", 12, "C:\\U.exe", "/S")), "\"C:\\T\\Del3.tmp\" 12 \"C:\\U.exe\" /S");
    EXPECT_EQ(S(CleanupCommandLine("C:\\T\\Del3.tmp", 12, "C:\\U.exe", "")), "\"C:\\T\\Del3.tmp\" 12 \"C:\\U.exe\"");
    EXPECT_EQ(S(CleanupCommandLine("C:\\T\\Del3.tmp", 12, "C:\\U.exe", nullptr)), "\"C:\\T\\Del3.tmp\" 12 \"C:\\U.exe\"");
}
}  // namespace
