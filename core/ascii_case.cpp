#include "core/ascii_case.h"

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringAsciiCase(char first, char second) { return AsciiLower(first) == AsciiLower(second); }
