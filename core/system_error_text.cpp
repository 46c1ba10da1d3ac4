#include "core/system_error_text.h"

CString SystemErrorText(DWORD code) {
    char text[256];
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                  sizeof(text), nullptr);
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == ' ')) --length;
    if (length > 0) return CString(text, static_cast<int>(length));
    wsprintfA(text, "Error %lu", code);
    return text;
}

CString FailureText(const char* before, const char* what, DWORD code, const char* after) {
    CString text(before);
    if (*what) {
        text += what;
        text += '\n';
    }
    text += SystemErrorText(code);
    text += after;
    return text;
}
