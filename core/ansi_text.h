// Paths in the system's ANSI code page. In the East Asian code pages a
// character may take two bytes, and the second can have the value of a
// backslash, a bar or a letter ("C:\表" ends in 0x5C): a path is read
// character by character, never byte by byte. Platform-free: the build
// supplies IsLeadByte (the system's answer in the program, core/
// lead_byte_windows.cpp; a settable one natively, core/lead_byte_native.h).
#pragma once

// True when c is the first byte of a two-byte character.
bool IsLeadByte(char c);

// The bytes of the character at text[at]: 2 for a lead byte whose second
// byte lies before length, 1 otherwise.
inline int CharacterBytes(const char* text, int at, int length) {
    return at + 1 < length && IsLeadByte(text[at]) ? 2 : 1;
}

// True when the text's last character is a one-byte backslash.
bool EndsWithBackslash(const char* text, int length);
