#include "core/restart_rename.h"

#include "core/ascii_case.h"

namespace {
// The line [start, end) is the text, ignoring blanks around it and case.
bool LineIs(const CString& text, int start, int end, const char* wanted) {
    while (start < end && (text[start] == ' ' || text[start] == '\t')) ++start;
    while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r')) --end;
    int i = 0;
    for (; wanted[i]; ++i)
        if (start + i >= end || !SameIgnoringAsciiCase(text[start + i], wanted[i])) return false;
    return start + i == end;
}
}  // namespace

CString WithRestartDeletion(const CString& text, const char* shortPath) {
    const CString line = CString("NUL=") + shortPath;
    // Where the line goes: after the [rename] heading's line end.
    int insertAt = -1;
    bool inRename = false;
    for (int start = 0; start < text.GetLength();) {
        int end = start;
        while (end < text.GetLength() && text[end] != '\n') ++end;
        int first = start;
        while (first < end && (text[first] == ' ' || text[first] == '\t')) ++first;
        if (LineIs(text, start, end, "[rename]")) {
            inRename = true;
            if (insertAt < 0) insertAt = end < text.GetLength() ? end + 1 : end;
        } else if (first < end && text[first] == '[') {
            inRename = false;
        } else if (inRename && LineIs(text, start, end, line)) {
            return text;
        }
        start = end + 1;
    }

    CString added = line + "\r\n";
    if (insertAt < 0) {
        CString result = text;
        if (!result.IsEmpty() && result[result.GetLength() - 1] != '\n') result += "\r\n";
        return result + "[rename]\r\n" + added;
    }
    CString result(text, insertAt);
    // A heading on the file's last line, without a line end of its own.
    if (insertAt == text.GetLength() && (insertAt == 0 || text[insertAt - 1] != '\n')) result += "\r\n";
    result += added;
    result += CString(static_cast<const char*>(text) + insertAt);
    return result;
}
