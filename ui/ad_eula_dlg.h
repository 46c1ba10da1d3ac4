// The advertising runtime's licence dialog, "Aureate EULA": the runtime's
// licence text with "I Agree" and "I Disagree".
#pragma once

#include "core/payload_segment.h"
#include "framework/controls.h"
#include "framework/dialog.h"

class CAdEulaDlg : public CDialog {
public:
    // licence: the payload's element that holds the text; it must outlive
    // the dialog.
    explicit CAdEulaDlg(const PayloadSegment& licence, CWnd* parent = nullptr);

    // What you override
    // Binds the text control and exchanges the text with it.
    void DoDataExchange(CDataExchange* exchange) override;
    // Fills the text control: the licence as text up to its first NUL, on
    // the button-face colour, wrapped at the control's width.
    BOOL OnInitDialog() override;

    CRichEditCtrl m_ctlText;
    CString m_strText;

private:
    const PayloadSegment& m_licence;
};
