// The program asks the system which bytes start a two-byte character in
// its ANSI code page.
#include <windows.h>

#include "core/ansi_text.h"

bool IsLeadByte(char c) { return IsDBCSLeadByte(static_cast<BYTE>(c)) != FALSE; }
