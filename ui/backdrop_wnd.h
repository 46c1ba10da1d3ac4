// The frame's pane: paints the gradient, the product title with its shadow
// and the maker's notice line, and runs the installation wizard once, from
// its first paint.
#pragma once

#include "framework/afx.h"

class CBackdropWnd : public CWnd {
public:
    CBackdropWnd();

    // What it overrides
    // A child without border, of its own redraw-on-resize class.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The message map: WM_PAINT to OnPaint.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CFont m_titleFont;  // fitted on the first paint, reused afterwards
    CFont m_noticeFont;
    BYTE m_bWizardStarted;

private:
    // The whole backdrop; the first paint also runs the wizard, and paints
    // that arrive while it runs draw without starting it again.
    void OnPaint();
    // Draws text twice, black into the shadow rectangle and then in the
    // foreground colour, creating and fitting font on first use.
    void PaintText(CDC& dc, CFont& font, const char* text, int width, int height, bool isTitle);
    // Runs the wizard modally, then ends the program.
    void RunWizard();
};
