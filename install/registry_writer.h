// Writing the values of one registry key, every failure noted under the
// value's full name ("HKEY_CURRENT_USER\Software\...\Value"), so that the
// failure message says which value could not be written and why.
#pragma once

#include <windows.h>

#include "core/reg_key_holder.h"
#include "core/registry_name.h"
#include "install/write_failure.h"


class RegistryWriter {
public:
    explicit RegistryWriter(WriteFailure* failure) : m_root(nullptr), m_keyPath(""), m_failure(failure) {}

    // Creates or opens root\keyPath for the values that follow. The error
    // (ERROR_SUCCESS when the key is there) is noted when noteFailure, under
    // the key's name, or under noteValue's when the key is opened for that
    // value alone.
    LONG Create(HKEY root, const char* keyPath, REGSAM rights, bool noteFailure = true,
                const char* noteValue = nullptr);

    void Value(const char* name, DWORD type, const void* data, DWORD size);
    // A string value with its terminating NUL.
    void Text(const char* name, const char* text);
    void Number(const char* name, DWORD number);

private:
    RegKeyHolder m_key;
    HKEY m_root;
    const char* m_keyPath;
    WriteFailure* m_failure;
};

// StoreInstallRecord, a failure noted under the record value's full name.
bool StoreNotedInstallRecord(const char* installFolder, const char* desktopFolder, const char* programsFolder,
                             WriteFailure* failure);
