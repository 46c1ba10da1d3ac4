// The C library's names for the string and memory functions of
// framework/string_functions.h, for the stub only: its code (and the
// compiler) call strlen, memmove and the rest, and the stub links no C
// run-time library to take them from. The other programs built from these
// sources keep their C run-time and do not link this file.
#include <stddef.h>

#include "framework/string_functions.h"

extern "C" {
size_t strlen(const char* text) { return StringLength(text); }
char* strcpy(char* destination, const char* source) { return StringCopy(destination, source); }
int strcmp(const char* first, const char* second) { return StringCompare(first, second); }
char* strcat(char* destination, const char* source) { return StringAppend(destination, source); }
char* strrchr(const char* text, int character) { return StringFindLast(text, character); }
void* memchr(const void* block, int byte, size_t size) { return MemoryFind(block, byte, size); }
void* memmove(void* destination, const void* source, size_t size) { return MemoryMove(destination, source, size); }
}
