// The C library's string and memory functions for the stub only: its code
// (and the compiler) call strlen, memmove and the rest, and the stub links no
// C run-time library to take them from. The other programs built from these
// sources keep their C run-time and do not link this file.
//
// The bodies are framework/string_functions.cpp's, which the unit tests hold
// against the host's library, compiled here once more under the C names:
// forwarding to them instead would cost a jump per function.
#include <stddef.h>

// Each body is the library function it implements: the compiler must not
// turn a loop back into a call to that very function.
#pragma GCC optimize("no-tree-loop-distribute-patterns")

#define StringLength strlen
#define StringCopy strcpy
#define StringAppend strcat
#define StringCompare strcmp
#define StringFindLast strrchr
#define MemoryFind memchr
#define MemoryMove memmove

extern "C" {
#include "framework/string_functions.cpp"
}
