#include "core/system_error_text.h"

namespace {
// Appends the system's text for code to text: built in place, with no
// string of its own to copy and destroy.
void AppendSystemErrorText(CString& text, DWORD code) {
    char reason[256];
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, reason,
                                  sizeof(reason), nullptr);
    while (length > 0 && (reason[length - 1] == '\r' || reason[length - 1] == '\n' || reason[length - 1] == ' '))
        --length;
    if (length > 0) reason[length] = 0;
    else wsprintfA(reason, "Error %lu", code);
    text += reason;
}
}  // namespace

CString SystemErrorText(DWORD code) {
    CString text;
    AppendSystemErrorText(text, code);
    return text;
}

CString FailureText(const char* before, const char* what, DWORD code, const char* after) {
    CString text(before);
    if (*what) {
        text += what;
        text += '\n';
    }
    AppendSystemErrorText(text, code);
    text += after;
    return text;
}
