// The wizard's welcome page: what will be installed, and the product's
// licence (payload element 3) in a read-only box.
#pragma once

#include "framework/afx.h"

class CPropStartup : public CPropertyPage {
    DECLARE_DYNCREATE(CPropStartup)
public:
    CPropStartup();

    // What it overrides
    void DoDataExchange(CDataExchange* exchange) override;
    // Fills the terms box with the licence text, as it is, up to its first
    // NUL byte: no selection, button-face background, wrapped at the box.
    BOOL OnInitDialog() override;
    // Only Next is enabled, each time the page is shown.
    BOOL OnSetActive() override;

    CRichEditCtrl m_ctlText;
    CString m_strText;
};
