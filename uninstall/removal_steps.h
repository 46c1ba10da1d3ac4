// The uninstaller's removal, step by step, over the plan worked out from the
// record (uninstall/removal_plan.h). Each step reports what it could not
// remove, so that the run says "Done" only when everything is gone.
#pragma once

#include <windows.h>

#include "framework/cstring.h"
#include "uninstall/removal_plan.h"

// The first thing that could not be removed.
struct Remains {
    CString what;  // a file's path or a registry key
    DWORD error;  // not preset: set with what, or by the step that failed
    bool Any() const { return !what.IsEmpty(); }
    void Note(const CString& path, DWORD code);
};

// The first product file (cache files included) that another program holds
// open or runs, found by opening each existing one exclusively for reading
// and writing; empty when none is.
CString FirstProductFileInUse(const RemovalPlan& plan);

// Deletes the product files, the cache files and the cache folder, and the
// shortcuts and their group. A file that does not exist is not missed; a
// folder that still holds someone else's files stays without complaint.
void RemoveProductFiles(const RemovalPlan& plan, Remains* remains);

// Deletes the uninstall entry under HKEY_LOCAL_MACHINE and under
// HKEY_CURRENT_USER (where an installation without the machine's key
// writes it), where there is one.
void RemoveUninstallEntries(Remains* remains);
