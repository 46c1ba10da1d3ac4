// Handing the uninstaller's own removal to a temporary copy of itself,
// which waits for this process to end (see cleanup_run.h).
//
// The uninstaller runs with administrator rights, and the copy is made in
// the user's temporary folder, which every program of the user can write.
// So the copy is created new under an unpredictable name, written, then
// held through a handle that lets nobody else write, rename or delete it,
// renamed through that handle to the name it starts under, and compared
// with the uninstaller's own bytes; that handle stays open until the copy
// has started, so what starts is exactly what was written. (The system
// cannot start a program that a handle with write access holds open, so
// the write and the hold are two handles; the name that is started never
// exists without the hold.)
#pragma once

#include <windows.h>

#include "core/payload_segment.h"
#include "framework/cstring.h"

class SelfRemovalCopy {
public:
    SelfRemovalCopy();
    // Without Start, the copy is deleted with the last handle.
    ~SelfRemovalCopy();

    // Makes and checks the copy of image (the uninstaller's own file). False
    // (with the path and the system's error) when that fails; nothing is
    // left then.
    bool Prepare(const PayloadSegment& image, CString* failedPath, DWORD* error);
    // Starts the copy with the cleanup command line and an inheritable
    // handle on this process, waits three seconds for it to take over, and
    // lets go of the copy, which the system deletes once it has ended.
    // extraArguments (may be empty or null) follows the command line.
    bool Start(const char* uninstallerPath, const char* extraArguments, DWORD* error);

private:
    SelfRemovalCopy(const SelfRemovalCopy&) = delete;
    SelfRemovalCopy& operator=(const SelfRemovalCopy&) = delete;

    CString m_path;
    HANDLE m_held;  // reads the copy, shares reading only, deletes it on close
};
