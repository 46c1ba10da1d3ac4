#include "core/restart_rename.h"

#include "core/ascii_case.h"

namespace {
// The line [start, end), its leading blanks already skipped, is the text,
// ignoring blanks after it and case.
bool LineIs(const CString& text, int start, int end, const char* wanted) {
    while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r')) --end;
    int i = 0;
    for (; wanted[i]; ++i)
        if (start + i >= end || !SameIgnoringAsciiCase(text[start + i], wanted[i])) return false;
    return start + i == end;
}
}  // namespace

CString WithRestartLine(const CString& text, const char* target, const char* source) {
    CString line(target);
    line += "=";
    line += source;
    const int length = text.GetLength();
    // Where the line goes: after the [rename] heading's line end.
    int insertAt = length;
    bool headingFound = false, inRename = false, present = false;
    for (int start = 0; start < length;) {
        int end = start;
        while (end < length && text[end] != '\n') ++end;
        int first = start;
        while (first < end && (text[first] == ' ' || text[first] == '\t')) ++first;
        if (LineIs(text, first, end, "[rename]")) {
            inRename = true;
            if (!headingFound) insertAt = end < length ? end + 1 : end;
            headingFound = true;
        } else if (first < end && text[first] == '[') {
            inRename = false;
        } else if (inRename && LineIs(text, first, end, line)) {
            // The line is there already: the whole text is kept as it is.
            insertAt = length;
            present = true;
            break;
        }
        start = end + 1;
    }

    // What comes before the line (all of it when the line is there), then
    // unless present: a line end of its own (a file or a heading may end
    // without one), the heading when there was none, the line, and the
    // rest. One string returned on every path: built in the caller's place,
    // never copied into it.
    CString result(text, insertAt);
    if (!present) {
        if (insertAt > 0 && text[insertAt - 1] != '\n') result += "\r\n";
        if (!headingFound) result += "[rename]\r\n";
        result += line;
        result += "\r\n";
        result += static_cast<const char*>(text) + insertAt;
    }
    return result;
}
