// Writing the installation record ("Install") into the product key.
#pragma once

#include <windows.h>

// Creates or opens the product key and replaces "Install" with the record
// of these three folders. ERROR_SUCCESS, or the first error of the key's
// creation or the value's write.
LONG StoreInstallRecord(const char* installFolder, const char* desktopFolder, const char* programsFolder);
