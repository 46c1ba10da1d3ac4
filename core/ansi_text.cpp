#include "core/ansi_text.h"

bool EndsWithBackslash(const char* text, int length) {
    int last = -1;
    for (int at = 0; at < length; at += CharacterBytes(text, at, length)) last = at;
    return last >= 0 && last == length - 1 && text[last] == '\\';
}
