// The closing dialog "Finished installation": shortcuts, the installation
// record, starting the product and its update-check setting.
#pragma once

#include "framework/cstring.h"
#include "framework/dialog.h"

class CFinishDlg : public CDialog {
public:
    // installFolder ends in a backslash.
    explicit CFinishDlg(const CString& installFolder);

    // What you override
    // The four boxes, in the order 1005, 1018, 1004, 1021.
    void DoDataExchange(CDataExchange* exchange) override;
    // OK: makes the chosen shortcuts, writes the record and "AutoUpdate",
    // then starts the product when asked, and ends the dialog. Esc and the
    // close box change nothing: the engine wrote the record of the folder
    // alone before the first file, so this installation's uninstaller
    // finds its folder either way.
    void OnOK() override;

    // The four boxes' states (1 ticked), in the order they are exchanged.
    enum { kDesktopShortcut, kRunProgram, kStartMenuShortcut, kCheckUpdates, kBoxCount };

    CString m_installFolder;
    int m_boxes[kBoxCount];
};
