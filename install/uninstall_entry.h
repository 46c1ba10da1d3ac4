// The installation's entry in Apps & Features (Programs and Features, Add
// or Remove Programs): the machine uninstall entry, which the uninstaller
// removes again.
#pragma once

#include "core/payload_segment.h"
#include "framework/cstring.h"
#include "install/write_failure.h"

// Writes the entry for the product installed in folder (ending in a
// backslash) under HKEY_LOCAL_MACHINE, or under HKEY_CURRENT_USER where
// the machine's key cannot be written; the installed files' size comes
// from the payload's product elements. A value that cannot be written is
// noted as a failure.
void WriteUninstallEntry(const CString& folder, const PayloadArray& payload, WriteFailure* failure);
