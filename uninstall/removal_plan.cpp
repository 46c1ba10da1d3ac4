#include "uninstall/removal_plan.h"

#include <string.h>

#include "core/ansi_text.h"
#include "core/ascii_case.h"
#include "core/command_line.h"
#include "core/constants.h"
#include "core/text_join.h"
#include "core/folder_path.h"

namespace {
// The product's files in the installation folder. "VO3Zevade.txt" is the
// name the installation writes; "VO3Zevade.htm" is kept for installations
// of earlier releases that wrote that name.
const char* const kProductFiles[] = {
    FILE_PROGRAM, FILE_LICENCE, "VO3Zevade.htm", FILE_DOCUMENT, "SiteList.txs", FILE_WHATS_NEW, "WhatsNew.txt",
};

// *path = folder, a backslash unless it ends in one, and name (null for
// none): one helper for every path of the plan, without a temporary.
void Join(CString* path, const CString& folder, const char* name) {
    *path = folder;
    if (!EndsWithBackslash(*path, path->GetLength())) *path += '\\';
    *path += name;
}

// What stands between the two quoted paths: the first one's closing
// quote, a blank, the handle's decimal digits, a blank and the second one's
// opening quote; written backwards from the end of text (16 bytes: the
// largest handle has 10 digits), returns where it starts. No minus sign: a
// real handle is never negative. Not inlined: in the uninstall run's large
// frame its loop would keep its values on the stack.
__attribute__((noinline)) const char* HandleBetweenPaths(unsigned long value, char (&text)[16]) {
    char* start = text + sizeof(text) - 4;
    // The blank, the quote and the terminator in one four-byte store (the
    // last byte is spare).
    memcpy(start, " \"\0", 4);
    do {
        *--start = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    *--start = ' ';
    *--start = '"';
    return start;
}
}  // namespace

RemovalPlan PlanRemoval(const InstallRecordParts& record) {
    RemovalPlan plan;
    Join(&plan.installFolder, record.installFolder, nullptr);
    plan.fileCount = 0;
    for (const char* name : kProductFiles) Join(&plan.files[plan.fileCount++], plan.installFolder, name);
    Join(&plan.cacheFolder, plan.installFolder, "Cache");
    Join(&plan.cachePattern, plan.cacheFolder, "*.tfc");
    if (!record.desktopFolder.IsEmpty()) Join(&plan.desktopShortcut, record.desktopFolder, LINK_PRODUCT);
    if (!record.programsFolder.IsEmpty()) {
        Join(&plan.groupFolder, record.programsFolder, PROGRAMS_GROUP_NAME);
        Join(&plan.groupShortcuts[0], plan.groupFolder, LINK_PRODUCT);
        Join(&plan.groupShortcuts[1], plan.groupFolder, LINK_UNINSTALLER);
    }
    return plan;
}

const char* AdRuntimeUninstallParameters() { return "-uninstall -sid=" AD_RUNTIME_ID_TEXT(AD_RUNTIME_ID); }

CString RecordedUninstallerPath(const CString& installFolder) {
    CString path;
    Join(&path, installFolder, FILE_UNINSTALLER);
    return path;
}

CString CleanupCommandLine(const char* copyPath, long processHandle, const char* uninstallerPath,
                           const char* extraArguments) {
    char between[16];
    CString line = JoinTexts("\"", copyPath, HandleBetweenPaths(processHandle, between), uninstallerPath, "\"");
    if (extraArguments && *extraArguments) {
        line += ' ';
        line += extraArguments;
    }
    return line;
}
