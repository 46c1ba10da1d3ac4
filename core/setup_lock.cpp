#include "core/setup_lock.h"

#include <windows.h>

namespace {
// The plain name is the tail of the global one: one text for both.
const char kGlobalLockName[] = "Global\\TarnixFTP Setup";
const int kGlobalPrefixLength = 7;  // "Global\\"

// The lock is the named object's existence: it lasts while any process
// holds a handle to it. "Global\" makes it one for every session of the
// machine where the system has sessions; older systems do not know the
// prefix and refuse the name, and there the plain name serves. True when
// another process holds it (an object we may not open counts as held).
bool OpenLock() {
    // One call sequence for both names: the global one, then its tail.
    const char* name = kGlobalLockName;
    HANDLE lock;
    DWORD error;
    for (;;) {
        lock = CreateMutexA(nullptr, FALSE, name);
        error = GetLastError();
        if (lock || error == ERROR_ACCESS_DENIED || name != kGlobalLockName) break;
        name += kGlobalPrefixLength;
    }
    // The handle stays open until the process ends; it is not inheritable,
    // so neither the product nor the cleanup copy holds it by inheritance.
    return !lock || error == ERROR_ALREADY_EXISTS;
}
}  // namespace

bool TakeSetupLock() { return !OpenLock(); }

void JoinSetupLock() { OpenLock(); }
