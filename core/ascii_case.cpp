#include "core/ascii_case.h"

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal, or differing only in the case bit (0x20) where the first is a
// letter: setting that bit maps exactly the ASCII letters into 'a' to 'z'.
bool SameIgnoringAsciiCase(char first, char second) {
    return first == second ||
           ((first ^ second) == 0x20 && static_cast<unsigned char>((first | 0x20) - 'a') < 26);
}
