// The messages of the uninstall and cleanup runs, which have no main window
// of their own: a hidden top-level window owns them, and they are captioned
// with the application's name unless a caption is given. Quiet (an
// unattended run), nothing is created and nothing is shown.
#pragma once

#include <windows.h>

class RunMessages {
public:
    explicit RunMessages(bool quiet);
    ~RunMessages();

    bool Quiet() const { return m_quiet; }
    // The answer; IDCANCEL when quiet.
    int Show(const char* text, UINT type, const char* caption = nullptr);
    // An error box: before, what failed, the system's reason, after
    // (core/system_error_text.h).
    void ShowFailure(const char* before, const char* what, DWORD error, const char* after = nullptr);

private:
    RunMessages(const RunMessages&) = delete;
    RunMessages& operator=(const RunMessages&) = delete;

    bool m_quiet;
    HWND m_owner;  // never shown: no title, no style, size 0
};
