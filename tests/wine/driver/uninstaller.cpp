#include "tests/wine/driver/uninstaller.h"

#include <gtest/gtest.h>

#include "tests/wine/driver/windows.h"

HWND FindMessageBox(DWORD processId) {
    for (HWND window : TopLevelWindows(processId))
        if (WindowClassName(window) == "#32770") return window;
    return nullptr;
}

void Answer(HWND box, int buttonId) {
    SendCommand(box, buttonId);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, kStartMs))
        << "the message box stayed after button " << buttonId;
}

int PressOk(const SeenBox&) { return IDOK; }

void UninstallerRun::StartToConfirmation(const std::string& program, const std::string& currentFolder) {
    m_started = StartProgram("\"" + program + "\"", currentFolder);
    ASSERT_NE(m_started.process, nullptr) << program;
    m_confirmation = WaitForMessageBox("Are you sure?", m_started.id, kStartMs);
    ASSERT_NE(m_confirmation, nullptr) << "no confirmation from " << program;
    EXPECT_EQ(MessageBoxText(m_confirmation), "Are you sure you want to uninstall Tarnix FTP?");
}

void UninstallerRun::Decline(UninstallOutcome* outcome) {
    ASSERT_NO_FATAL_FAILURE(Answer(m_confirmation, IDNO));
    ASSERT_TRUE(WaitForProcessEnd(m_started, kStepMs, &outcome->exitCode)) << "the uninstaller did not end";
}

void UninstallerRun::ConfirmAndFollow(const Answerer& answer, UninstallOutcome* outcome) {
    ASSERT_NO_FATAL_FAILURE(Answer(m_confirmation, IDYES));
    for (;;) {
        HWND box = nullptr;
        bool ended = false;
        ASSERT_TRUE(WaitUntil([&] {
            box = FindMessageBox(m_started.id);
            ended = !box && WaitForSingleObject(m_started.process, 0) == WAIT_OBJECT_0;
            return box || ended;
        }, kStepMs)) << "the uninstaller neither showed a message nor ended";
        if (ended) break;
        SeenBox seen;
        seen.window = box;
        seen.facts = ReadMessageBox(box);
        outcome->boxes.push_back(seen);
        ASSERT_LE(outcome->boxes.size(), 8u) << "the uninstaller keeps asking: " << seen.facts.text;
        ASSERT_NO_FATAL_FAILURE(Answer(box, answer(seen)));
    }
    GetExitCodeProcess(m_started.process, &outcome->exitCode);
    if (outcome->exitCode != 0) return;
    HWND done = WaitForMessageBox("Done!", 0, kStepMs);
    ASSERT_NE(done, nullptr) << "the cleanup copy never said it was done";
    outcome->done = MessageBoxText(done);
    ASSERT_NO_FATAL_FAILURE(Answer(done, IDOK));
}

void RunUninstaller(const std::string& program, const std::string& currentFolder, UninstallOutcome* outcome,
                    const Answerer& answer) {
    UninstallerRun run;
    ASSERT_NO_FATAL_FAILURE(run.StartToConfirmation(program, currentFolder));
    ASSERT_NO_FATAL_FAILURE(run.ConfirmAndFollow(answer, outcome));
}
