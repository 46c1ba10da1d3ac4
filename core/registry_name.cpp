#include "core/registry_name.h"

#include "core/text_join.h"

CString RegistryName(HKEY root, const char* keyPath, const char* valueName) {
    return JoinTexts(root == HKEY_LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE\\" : "HKEY_CURRENT_USER\\", keyPath,
                     valueName ? "\\" : nullptr, valueName);
}
