#include "core/unattended_options.h"

#include "core/ascii_case.h"

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Where the program's path ends: after its closing quote, or at the first
// blank; -1 for a quote that is never closed.
int ProgramEnd(const char* line) {
    int at = 0;
    if (line[0] == '"') {
        for (at = 1; line[at] && line[at] != '"'; ++at) {
        }
        return line[at] ? at + 1 : -1;
    }
    while (line[at] && !IsBlank(line[at])) ++at;
    return at;
}

const char* SkipBlanks(const char* text) {
    while (IsBlank(*text)) ++text;
    return text;
}

// True when text starts with option, in either case.
bool StartsWithOption(const char* text, const char* option) {
    for (; *option; ++text, ++option)
        if (!SameIgnoringAsciiCase(*text, *option)) return false;
    return true;
}
}  // namespace

UnattendedOptions ParseUnattendedOptions(const char* commandLine) {
    // Each answer is made where it is returned: the folder is constructed in
    // place, with no temporary to assign and destroy.
    int programEnd = ProgramEnd(commandLine);
    if (programEnd < 0) return {};
    const char* rest = SkipBlanks(commandLine + programEnd);
    if (!StartsWithOption(rest, "/S") || (rest[2] && !IsBlank(rest[2]))) return {};

    rest = SkipBlanks(rest + 2);
    if (!*rest) return {true, false, false, {}};
    // Unattended, and malformed.
    if (!StartsWithOption(rest, "/D=")) return {true, true, false, {}};
    // The convention takes no quotes, but scripts often add them: one pair
    // around the whole folder is dropped.
    const char* folder = rest + 3;
    int whole = 0;
    while (folder[whole]) ++whole;
    int length = whole;
    while (length > 0 && IsBlank(folder[length - 1])) --length;
    if (length >= 2 && folder[0] == '"' && folder[length - 1] == '"') {
        ++folder;
        whole = length - 2;
    }
    // Unattended, well formed, with a folder.
    return {true, false, true, CString(folder, whole)};
}
