// The program's command-line arguments, split from GetCommandLineA as a C
// program's argv is (framework/argument_split.h): the stub has no C run-time
// library to offer __argc and __argv. Argument 0 is the program's name.
#pragma once

// How many arguments there are, the program's name included: at least 1,
// or 0 when there was no memory to hold them.
int AfxArgumentCount();

// The argument at index, or null when there is none.
const char* AfxArgument(int index);
