// Running the real uninstaller as a user does: start it, answer "Are you
// sure?", answer whatever it shows next, and follow it to its end and, after
// a hand-over, to its cleanup copy's "Done!". Helpers that assert stop
// their caller (use ASSERT_NO_FATAL_FAILURE).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/wine/driver/message_box.h"
#include "tests/wine/driver/process.h"

// Deadlines: for a program to show its first window, and for an uninstall
// to reach its next message or its end.
const DWORD kStartMs = 30000;
const DWORD kStepMs = 60000;

// A message box as the test found it, before answering it.
struct SeenBox {
    HWND window = nullptr;
    MessageBoxFacts facts;
};

// A visible message box of processId, or none.
HWND FindMessageBox(DWORD processId);

// Presses the button and waits until the box has gone, so that the next
// box found is a new one.
void Answer(HWND box, int buttonId);

// How the test answers each of the uninstaller's messages after the
// confirmation.
using Answerer = std::function<int(const SeenBox&)>;
int PressOk(const SeenBox&);

struct UninstallOutcome {
    std::vector<SeenBox> boxes;  // the uninstaller's, after the confirmation, in order
    DWORD exitCode = 0xDEAD;
    std::string done;  // the text of the cleanup copy's "Done!", when it came
};

// One uninstaller from its start to its end, in two steps, so that a test
// can act while it waits at its confirmation.
class UninstallerRun {
public:
    ~UninstallerRun() { EndProcess(m_started); }

    // Starts program in currentFolder (empty: the test's) and waits for
    // "Are you sure?".
    void StartToConfirmation(const std::string& program, const std::string& currentFolder);
    // Answers No and waits for the end.
    void Decline(UninstallOutcome* outcome);
    // Answers Yes, then every message with answer(box) until the
    // uninstaller ends; after a hand-over (exit code 0) waits for the
    // cleanup copy's "Done!" and answers it.
    void ConfirmAndFollow(const Answerer& answer, UninstallOutcome* outcome);

private:
    StartedProcess m_started;
    HWND m_confirmation = nullptr;
};

// Both steps at once.
void RunUninstaller(const std::string& program, const std::string& currentFolder, UninstallOutcome* outcome,
                    const Answerer& answer = PressOk);
