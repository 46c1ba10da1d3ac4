// Owns at most one open registry key: closes it when it is replaced, closed
// or destroyed. Deletes key trees depth first.
#pragma once

#include <windows.h>

class RegKeyHolder {
public:
    RegKeyHolder() : m_key(nullptr) {}
    ~RegKeyHolder() { Close(); }

    // Opens parent\name. On failure the key held before, if any, stays held
    // and the error comes back. On success the new key is held and the
    // result is the outcome of closing the previous one (zero normally).
    LONG Open(HKEY parent, const char* name, REGSAM rights);
    // Like Open, but creates parent\name (and any missing level) when it
    // does not exist yet.
    LONG Create(HKEY parent, const char* name, REGSAM rights);
    void Close();

    // Deletes the subkey name of the held key with every key below it,
    // deepest first; stops at the first failure and returns its error.
    LONG DeleteKeyTree(const char* name);

    HKEY Key() const { return m_key; }

private:
    // Takes opened, closing the key held before; the result of that close.
    LONG Hold(HKEY opened);

    RegKeyHolder(const RegKeyHolder&) = delete;
    RegKeyHolder& operator=(const RegKeyHolder&) = delete;

    HKEY m_key;
};

// Deletes root\path with every key below it, where the root can be written
// at all (HKEY_LOCAL_MACHINE needs administrator rights). False, with the
// error of opening the root in *result, when it cannot; otherwise true with
// the outcome of the deletion.
bool DeleteKeyTreeUnderWritableRoot(HKEY root, const char* path, LONG* result);
