// The rules followed, from the run-time library's documentation of how C
// start-up code parses a command line:
// - The program's name ends at the next quote when it starts with one (the
//   quotes are dropped), otherwise at the first blank or tab. Backslashes and
//   any other quotes in it are plain characters. This is the older, simpler
//   rule, the one Windows itself uses to find the program; the current
//   documentation also lets a name go on after its closing quote up to a
//   blank ("C:\a"b c gives C:\ab), which no name of a real program needs.
//   A command line that starts with a blank has an empty program name.
// - The arguments after it are separated by blanks and tabs outside quotes.
// - A quote toggles quoting, and is dropped; a quoted part can sit anywhere
//   in an argument, and an argument can be empty ("").
// - Inside quotes, two quotes in a row give one literal quote and quoting
//   goes on (a"b"" c d gives the one argument ab" c d). Older run-times ended
//   the quoted part there instead; our own command lines never hold "".
// - 2n backslashes and a quote give n backslashes, and the quote toggles
//   quoting; 2n+1 backslashes and a quote give n backslashes and a literal
//   quote. Backslashes anywhere else are plain characters.
// - A command line that ends inside quotes ends its last argument there,
//   with what was read so far (a lone quote at the end gives an empty one).
// The caret is a plain character: the command interpreter, not the program,
// treats it as an escape.
#include "framework/argument_split.h"

#include <stddef.h>

namespace {
bool IsBlank(char character) { return character == ' ' || character == '\t'; }

// Returns where the program's name ended.
const char* ReadProgramName(const char* line, char*& text) {
    if (*line == '"') {
        for (++line; *line && *line != '"'; ++line) *text++ = *line;
        if (*line) ++line;
    } else {
        for (; *line && !IsBlank(*line); ++line) *text++ = *line;
    }
    *text++ = 0;
    return line;
}

// Reads one argument that starts at a character other than a blank;
// returns where it ended.
const char* ReadArgument(const char* line, char*& text) {
    bool quoted = false;
    while (*line && (quoted || !IsBlank(*line))) {
        size_t backslashes = 0;
        while (line[backslashes] == '\\') ++backslashes;
        if (line[backslashes] != '"') {
            // Backslashes not before a quote are plain characters, as is
            // anything else but a quote.
            size_t plain = backslashes ? backslashes : 1;
            while (plain-- > 0) *text++ = *line++;
            continue;
        }
        for (size_t pair = 0; pair < backslashes / 2; ++pair) *text++ = '\\';
        line += backslashes;  // now at the quote
        if (backslashes % 2 == 1) {
            *text++ = '"';
        } else if (quoted && line[1] == '"') {
            *text++ = '"';
            ++line;
        } else {
            quoted = !quoted;
        }
        ++line;
    }
    *text++ = 0;
    return line;
}
}  // namespace

int SplitArguments(const char* commandLine, char* text) {
    const char* line = ReadProgramName(commandLine ? commandLine : "", text);
    int count = 1;
    for (;;) {
        while (IsBlank(*line)) ++line;
        if (!*line) return count;
        line = ReadArgument(line, text);
        ++count;
    }
}
