#include "install/registry_writer.h"

#include <string.h>

#include "core/constants.h"
#include "core/install_record_store.h"
#include "core/registry_name.h"

LONG RegistryWriter::Create(HKEY root, const char* keyPath, REGSAM rights, bool noteFailure, const char* noteValue) {
    m_root = root;
    m_keyPath = keyPath;
    LONG result = m_key.Create(root, keyPath, rights);
    if (result != ERROR_SUCCESS && noteFailure) m_failure->Note(RegistryName(root, keyPath, noteValue), result);
    return result;
}

void RegistryWriter::Value(const char* name, DWORD type, const void* data, DWORD size) {
    LONG result = RegSetValueExA(m_key.Key(), name, 0, type, static_cast<const BYTE*>(data), size);
    if (result != ERROR_SUCCESS) m_failure->Note(RegistryName(m_root, m_keyPath, name), result);
}

void RegistryWriter::Text(const char* name, const char* text) { Value(name, REG_SZ, text, strlen(text) + 1); }

// Out of line: inlined at the uninstall entry's three numbers it made the
// stub larger.
__attribute__((noinline)) void RegistryWriter::Number(const char* name, DWORD number) {
    Value(name, REG_DWORD, &number, sizeof(number));
}

bool StoreNotedInstallRecord(const char* installFolder, const char* desktopFolder, const char* programsFolder,
                             WriteFailure* failure) {
    LONG result = StoreInstallRecord(installFolder, desktopFolder, programsFolder);
    if (result != ERROR_SUCCESS)
        failure->Note(RegistryName(HKEY_CURRENT_USER, PRODUCT_KEY_PATH, VALUE_INSTALL_RECORD), result);
    return result == ERROR_SUCCESS;
}
