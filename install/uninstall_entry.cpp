#include "install/uninstall_entry.h"

#include <windows.h>

#include "core/constants.h"
#include "core/reg_key_holder.h"

namespace {
const char kEntryPath[] = UNINSTALL_KEY_PATH "\\" UNINSTALL_ENTRY_NAME;

// Kilobytes of the product's files, rounded up, as the entry states them.
DWORD InstalledKilobytes(const PayloadArray& payload) {
    DWORD bytes = 0;
    for (int i = 0; i < kProductElementCount; ++i) bytes += payload[i].size;
    return (bytes + 1023) / 1024;
}

class EntryWriter {
public:
    EntryWriter(HKEY key, const char* keyName, WriteFailure* failure)
        : m_key(key), m_keyName(keyName), m_failure(failure) {}

    void Text(const char* name, const CString& text) {
        Note(name, RegSetValueExA(m_key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<const char*>(text)),
                                  text.GetLength() + 1));
    }
    void Number(const char* name, DWORD number) {
        Note(name, RegSetValueExA(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number)));
    }

private:
    void Note(const char* name, LONG result) {
        if (result != ERROR_SUCCESS) m_failure->Note(CString(m_keyName) + "\\" + kEntryPath + "\\" + name, result);
    }

    HKEY m_key;
    const char* m_keyName;
    WriteFailure* m_failure;
};
}  // namespace

void WriteUninstallEntry(const CString& folder, const PayloadArray& payload, WriteFailure* failure) {
    RegKeyHolder key;
    const char* keyName = "HKEY_LOCAL_MACHINE";
    LONG result = key.Create(HKEY_LOCAL_MACHINE, kEntryPath, KEY_WRITE);
    if (result != ERROR_SUCCESS) {
        keyName = "HKEY_CURRENT_USER";
        result = key.Create(HKEY_CURRENT_USER, kEntryPath, KEY_WRITE);
    }
    if (result != ERROR_SUCCESS) return failure->Note(CString(keyName) + "\\" + kEntryPath, result);

    const CString uninstaller = CString("\"") + folder + FILE_UNINSTALLER "\"";
    EntryWriter entry(key.Key(), keyName, failure);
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
