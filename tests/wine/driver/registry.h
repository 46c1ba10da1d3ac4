// Reading and arranging registry state around a test.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct RegistryValue {
    bool found = false;
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;  // exactly the stored byte count
};

RegistryValue ReadRegistryValue(HKEY root, const std::string& path, const std::string& name);
bool RegistryKeyExists(HKEY root, const std::string& path);
bool WriteRegistryValue(HKEY root, const std::string& path, const std::string& name, DWORD type,
                        const std::vector<BYTE>& bytes);
bool CreateRegistryKey(HKEY root, const std::string& path);

// The bytes of a text without its NUL, for comparing with stored values.
std::vector<BYTE> TextBytes(const std::string& text);
