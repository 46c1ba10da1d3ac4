#include "install/uninstall_entry.h"

#include <windows.h>

#include "core/constants.h"
#include "core/text_join.h"
#include "install/registry_writer.h"

namespace {
// Kilobytes of the product's files, rounded up, as the entry states them.
// Out of line: inlined into its caller it made the stub larger.
__attribute__((noinline)) DWORD InstalledKilobytes(const PayloadArray& payload) {
    DWORD bytes = 0;
    for (int i = 0; i < kProductElementCount; ++i) bytes += payload[i].size;
    return (bytes + 1023) / 1024;
}
}  // namespace

void WriteUninstallEntry(const CString& folder, const PayloadArray& payload, WriteFailure* failure) {
    RegistryWriter entry(failure);
    if (entry.Create(HKEY_LOCAL_MACHINE, UNINSTALL_ENTRY_PATH, KEY_WRITE, false) != ERROR_SUCCESS &&
        entry.Create(HKEY_CURRENT_USER, UNINSTALL_ENTRY_PATH, KEY_WRITE) != ERROR_SUCCESS)
        return;

    const CString uninstaller = JoinTexts("\"", folder, FILE_UNINSTALLER, "\"");
    entry.Text("DisplayName", ENTRY_DISPLAY_NAME);
    entry.Text("DisplayVersion", ENTRY_DISPLAY_VERSION);
    entry.Text("Publisher", ENTRY_PUBLISHER);
    entry.Text("UninstallString", uninstaller);
    entry.Text("QuietUninstallString", uninstaller + " " UNATTENDED_FLAG);
    entry.Text("InstallLocation", folder);
    entry.Text("DisplayIcon", folder + FILE_PROGRAM);
    entry.Number("EstimatedSize", InstalledKilobytes(payload));
    entry.Number("NoModify", 1);
    entry.Number("NoRepair", 1);
}
