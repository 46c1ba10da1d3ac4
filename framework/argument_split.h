// Splitting a command line into the program's name and its arguments, the
// way the Microsoft C run-time library documents it for a C program's argv:
// the stub links no C run-time library (a retail Windows 95 has no
// msvcrt.dll), yet reads its command line as any C program would.
// Platform-free; the rules are listed in argument_split.cpp.
#pragma once

// Writes the arguments' texts one after another, each ended by a NUL, into
// text, which must hold strlen(commandLine) + 1 bytes (they never need
// more), and returns how many there are: the program's name is the first,
// so always at least one. A null command line counts as an empty one.
int SplitArguments(const char* commandLine, char* text);
