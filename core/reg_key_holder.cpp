#include "core/reg_key_holder.h"

LONG RegKeyHolder::Open(HKEY parent, const char* name, REGSAM rights) {
    HKEY opened;
    LONG result = RegOpenKeyExA(parent, name, 0, rights, &opened);
    if (result != ERROR_SUCCESS) return result;
    return Hold(opened);
}

LONG RegKeyHolder::Create(HKEY parent, const char* name, REGSAM rights) {
    HKEY created;
    // Whether the key was new does not matter here: no disposition asked for.
    LONG result = RegCreateKeyExA(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE, rights, nullptr, &created,
                                  nullptr);
    if (result != ERROR_SUCCESS) return result;
    return Hold(created);
}

LONG RegKeyHolder::Hold(HKEY opened) {
    LONG closeResult = ERROR_SUCCESS;
    if (m_key) closeResult = RegCloseKey(m_key);
    m_key = opened;
    return closeResult;
}

void RegKeyHolder::Close() {
    if (m_key) RegCloseKey(m_key);
    m_key = nullptr;
}

LONG RegKeyHolder::DeleteKeyTree(const char* name) {
    // A holder without a key has nothing to open the subkey in: the open fails.
    RegKeyHolder subkey;
    LONG result = subkey.Open(m_key, name, KEY_READ | KEY_WRITE);
    if (result != ERROR_SUCCESS) return result;

    // A key's name has at most 255 characters. The plain RegEnumKeyA gives
    // the name alone, all this needs, in half the arguments.
    char childName[256];
    // Always index 0: each deleted child frees that slot for the next one.
    while (RegEnumKeyA(subkey.m_key, 0, childName, sizeof(childName)) == ERROR_SUCCESS) {
        result = subkey.DeleteKeyTree(childName);
        if (result != ERROR_SUCCESS) return result;
    }
    subkey.Close();
    return RegDeleteKeyA(m_key, name);
}

bool DeleteKeyTreeUnderWritableRoot(HKEY root, const char* path, LONG* result) {
    RegKeyHolder writableRoot;
    *result = writableRoot.Open(root, "", KEY_ALL_ACCESS);
    if (*result != ERROR_SUCCESS) return false;
    *result = writableRoot.DeleteKeyTree(path);
    return true;
}
