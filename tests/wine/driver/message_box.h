// Reading a message box (or any dialog) as a user sees it: its caption,
// text, buttons and which standard icon it shows.
#pragma once

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

// The standard icons of MessageBox (MB_ICONERROR/MB_ICONHAND, MB_ICONQUESTION,
// MB_ICONWARNING/MB_ICONEXCLAMATION, MB_ICONINFORMATION/MB_ICONASTERISK).
enum class BoxIcon { None, Error, Question, Warning, Information, Unrecognised };
const char* BoxIconName(BoxIcon icon);

struct DialogButton {
    int id = 0;
    std::string text;  // with its "&" as written, for instance "&Yes"
    bool enabled = false;
    bool isDefault = false;  // BS_DEFPUSHBUTTON
    bool operator==(const DialogButton& other) const;
};

struct MessageBoxFacts {
    std::string caption;
    std::string text;
    std::vector<DialogButton> buttons;  // left to right
    BoxIcon icon = BoxIcon::None;
};

// The visible push buttons of a dialog, left to right.
std::vector<DialogButton> DialogButtons(HWND dialog);

// Which standard icon the box shows, or None. Icon handles cannot be compared
// across processes under Wine (each process loads its own copy of the
// system icons), so the icon's pixels on the screen are compared with each
// standard icon drawn here; the box must be on screen, uncovered.
BoxIcon ShownIcon(HWND messageBox);

// Caption, text, buttons and icon in one go.
MessageBoxFacts ReadMessageBox(HWND messageBox);

// The system's text for an error code as the program under test words it
// in its messages: one line, without the line break.
std::string SystemMessageFor(DWORD code);

// Readable failure messages in EXPECT_EQ.
std::ostream& operator<<(std::ostream& out, BoxIcon icon);
std::ostream& operator<<(std::ostream& out, const DialogButton& button);
