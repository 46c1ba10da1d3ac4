#include "uninstall/removal_plan.h"

#include "core/constants.h"
#include "core/folder_path.h"

namespace {
// The product's files in the installation folder. "VO3Zevade.txt" is the
// name the installation writes; "VO3Zevade.htm" is kept for installations
// of earlier releases that wrote that name.
const char* const kProductFiles[] = {
    FILE_PROGRAM, FILE_LICENCE, "VO3Zevade.htm", FILE_DOCUMENT, "SiteList.txs", FILE_WHATS_NEW, "WhatsNew.txt",
};

CString Decimal(long value) {
    char digits[16];
    int count = 0;
    unsigned long magnitude = value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    CString text;
    if (value < 0) text += '-';
    while (count) text += digits[--count];
    return text;
}
}  // namespace

RemovalPlan PlanRemoval(const InstallRecordParts& record) {
    RemovalPlan plan;
    plan.installFolder = WithTrailingBackslash(record.installFolder);
    plan.fileCount = 0;
    for (const char* name : kProductFiles) plan.files[plan.fileCount++] = plan.installFolder + name;
    plan.cacheFolder = plan.installFolder + "Cache";
    plan.cachePattern = plan.cacheFolder + "\\*.tfc";
    if (!record.desktopFolder.IsEmpty())
        plan.desktopShortcut = WithTrailingBackslash(record.desktopFolder) + LINK_PRODUCT;
    if (!record.programsFolder.IsEmpty()) {
        plan.groupFolder = WithTrailingBackslash(record.programsFolder) + PROGRAMS_GROUP_NAME;
        plan.groupShortcuts[0] = plan.groupFolder + "\\" LINK_PRODUCT;
        plan.groupShortcuts[1] = plan.groupFolder + "\\" LINK_UNINSTALLER;
    }
    return plan;
}

CString AdRuntimeUninstallParameters() { return CString("-uninstall -sid=") + Decimal(AD_RUNTIME_ID); }

CString FolderToRemove(const CString& installFolder) {
    int length = installFolder.GetLength();
    if (length > 0 && installFolder[length - 1] == '\\') --length;
    return CString(installFolder, length);
}

CString RecordedUninstallerPath(const CString& installFolder) {
    return WithTrailingBackslash(installFolder) + FILE_UNINSTALLER;
}

CString CleanupCommandLine(const char* copyPath, long processHandle, const char* uninstallerPath) {
    CString line("\"");
    line += copyPath;
    line += "\" ";
    line += Decimal(processHandle);
    line += " \"";
    line += uninstallerPath;
    line += "\"";
    return line;
}
