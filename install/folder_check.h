// The installation folder as the options page and the unattended run check
// it, before anything is written.
#pragma once

#include "core/folder_rule.h"
#include "framework/cstring.h"

// The folder rule, then what only the system knows: whether the drive
// exists and whether a file already has the folder's name.
FolderRuleResult CheckInstallFolder(const char* typed);

// What is wrong with a refused folder and what to type instead; for
// refused folders only (an accepted one has nothing wrong to tell).
CString FolderRefusalText(const FolderRuleResult& check, const char* typed);

// True when folder (as checked) exists and holds anything but an earlier
// installation of the product, which is known by its Uninstall.exe: the
// product's files would replace the user's own files of the same names
// there, and uninstalling would later remove them.
bool FolderHoldsOtherFiles(const CString& folder);

// The Yes/No question for such a folder.
CString OtherFilesQuestion(const CString& folder);
