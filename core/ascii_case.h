// Letter case as the rules compare names: ASCII letters only, every other
// byte as it is (the system's own comparison depends on the code page).
// Platform-free.
#pragma once

// 'A' to 'Z' become 'a' to 'z'.
char AsciiLower(char c);

// The two bytes are equal once AsciiLower has lowered both.
bool SameIgnoringAsciiCase(char first, char second);
