#include "uninstall/run_messages.h"

#include "core/system_error_text.h"
#include "framework/afx.h"

RunMessages::RunMessages(bool quiet) : m_quiet(quiet), m_owner(nullptr) {
    if (quiet) return;
    m_owner = CreateWindowExA(0, AfxRegisterWndClass(CS_GLOBALCLASS), nullptr, 0, 0, 0, 0, 0, nullptr, nullptr,
                              AfxGetInstanceHandle(), nullptr);
}

RunMessages::~RunMessages() {
    if (m_owner) DestroyWindow(m_owner);
}

int RunMessages::Show(const char* text, UINT type, const char* caption) {
    if (m_quiet) return IDCANCEL;
    return MessageBoxA(m_owner, text, caption ? caption : AfxGetApp()->m_pszAppName, type);
}

void RunMessages::ShowFailure(const char* before, const char* what, DWORD error, const char* after) {
    // Show itself stays silent when quiet; the text is then made for nothing.
    Show(FailureText(before, what, error, after), MB_OK | MB_ICONERROR);
}
