// The installation wizard's sheet: the system's property sheet in wizard
// mode, nothing of its own beyond its run-time class.
#pragma once

#include "framework/afx.h"

class CPropSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CPropSheet)
public:
    CPropSheet() {}
    CPropSheet(UINT captionId, CWnd* parent = nullptr, UINT startPage = 0)
        : CPropertySheet(captionId, parent, startPage) {}
    CPropSheet(const char* caption, CWnd* parent = nullptr, UINT startPage = 0)
        : CPropertySheet(caption, parent, startPage) {}

    BOOL OnInitDialog() override { return CPropertySheet::OnInitDialog(); }
};
