// The C library's string, memory and number functions that the program
// calls, written out: the stub links no C run-time library, because a retail
// Windows 95 has no msvcrt.dll. Each does what its C namesake does.
// Platform-free, so the unit tests hold each against the host's library;
// framework/c_library_names.cpp gives them their C names in the stub.
#pragma once

#include <stddef.h>

size_t StringLength(const char* text);                                  // strlen
char* StringCopy(char* destination, const char* source);                // strcpy
char* StringAppend(char* destination, const char* source);              // strcat
int StringCompare(const char* first, const char* second);               // strcmp
char* StringFindLast(const char* text, int character);                  // strrchr
void* MemoryFind(const void* block, int byte, size_t size);             // memchr
void* MemoryMove(void* destination, const void* source, size_t size);  // memmove

// The decimal number at the start of text, as atoi reads it: white space
// first, an optional sign, then digits up to the first other character; 0
// when there are none (or text is null). A number beyond int wraps around
// instead of being undefined.
int ParseDecimal(const char* text);
