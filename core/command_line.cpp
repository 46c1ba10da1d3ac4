#include "core/command_line.h"

#include <string.h>

namespace {
const size_t kNotFound = static_cast<size_t>(-1);

size_t FindFrom(const char* text, size_t length, size_t from, char wanted) {
    for (size_t i = from; i < length; ++i) {
        if (text[i] == wanted) return i;
    }
    return kNotFound;
}
}  // namespace

CommandLinePieces SplitCommandLine(const char* commandLine) {
    CommandLinePieces result = {};
    const size_t n = commandLine ? strlen(commandLine) : 0;
    bool hasRest = false;
    size_t restStart = 0;

    if (n > 0 && commandLine[0] == '"') {
        size_t closingQuote = FindFrom(commandLine, n, 1, '"');
        if (closingQuote == kNotFound) return result;
        result.piece[0] = {0, closingQuote};
        // The one character after the closing quote (normally the blank) is skipped.
        hasRest = closingQuote + 1 < n;
        restStart = closingQuote + 2;
    } else {
        size_t blank = FindFrom(commandLine, n, 1, ' ');
        result.piece[0] = {0, blank == kNotFound ? n : blank};
        hasRest = blank != kNotFound;
        restStart = blank + 1;
    }
    result.count = 1;
    if (!hasRest) return result;

    const char* rest = commandLine + restStart;
    const size_t restLength = n - restStart;
    result.piece[1] = {restStart, restLength};
    result.count = 2;

    size_t firstQuote = FindFrom(rest, restLength, 0, '"');
    if (firstQuote == kNotFound) return result;
    size_t secondQuote = FindFrom(rest, restLength, firstQuote + 1, '"');
    if (secondQuote == kNotFound) return result;

    result.piece[2] = {restStart + firstQuote, secondQuote - firstQuote};
    // Piece 2 loses the blank before the quote, and one more character with it.
    result.piece[1].length = firstQuote > 1 ? firstQuote - 1 : 0;
    result.count = 3;
    return result;
}
