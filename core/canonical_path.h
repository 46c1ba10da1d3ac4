// Comparing paths the way the file system does, so that "C:\PROGRA~1\X"
// and "c:\program files\x\" count as the same folder.
#pragma once

// True when both name the same file or folder (full paths, short forms
// where the file system has them, letter case and one trailing backslash
// ignored). False when either path cannot be made full within MAX_PATH.
bool SamePath(const char* first, const char* second);
