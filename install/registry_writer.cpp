#include "install/registry_writer.h"

#include "core/text_join.h"

CString RegistryName(HKEY root, const char* keyPath, const char* valueName) {
    return JoinTexts(root == HKEY_LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE\\" : "HKEY_CURRENT_USER\\", keyPath,
                     valueName ? "\\" : "", valueName ? valueName : "");
}

LONG RegistryWriter::Create(HKEY root, const char* keyPath, REGSAM rights, bool noteFailure) {
    m_root = root;
    m_keyPath = keyPath;
    LONG result = m_key.Create(root, keyPath, rights);
    if (result != ERROR_SUCCESS && noteFailure) m_failure->Note(RegistryName(root, keyPath), result);
    return result;
}

void RegistryWriter::Value(const char* name, DWORD type, const void* data, DWORD size) {
    LONG result = RegSetValueExA(m_key.Key(), name, 0, type, static_cast<const BYTE*>(data), size);
    if (result != ERROR_SUCCESS) m_failure->Note(RegistryName(m_root, m_keyPath, name), result);
}

void RegistryWriter::Text(const char* name, const char* text) { Value(name, REG_SZ, text, lstrlenA(text) + 1); }

void RegistryWriter::Number(const char* name, DWORD number) { Value(name, REG_DWORD, &number, sizeof(number)); }
