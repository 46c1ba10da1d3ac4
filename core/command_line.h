// Splitting the command line the way start-up decides on the cleanup run.
// Platform-free: the pieces are views into the caller's text.
#pragma once

#include <stddef.h>

struct CommandLinePiece {
    size_t start;   // offset into the command line
    size_t length;  // bytes
};

struct CommandLinePieces {
    int count;  // 0 to 3
    CommandLinePiece piece[3];
};

// Piece 1 is the program part (a quoted path keeps its opening quote), piece 2
// what follows it up to a quoted text, piece 3 that quoted text (again with
// its opening quote only). Only the count decides anything: three pieces
// select the cleanup run.
CommandLinePieces SplitCommandLine(const char* commandLine);
