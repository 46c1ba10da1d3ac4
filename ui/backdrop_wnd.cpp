#include "ui/backdrop_wnd.h"

#include <string.h>

#include "core/constants.h"
#include "core/setup_state.h"
#include "ui/backdrop_geometry.h"
#include "ui/prop_install.h"
#include "ui/prop_sheet.h"
#include "ui/prop_startup.h"

namespace {
const COLORREF kForegroundColour = RGB(204, 204, 255);
const COLORREF kShadowColour = RGB(0, 0, 0);
const UINT kTextFormat = DT_NOCLIP | DT_NOPREFIX;
// VARIABLE_PITCH, FF_ROMAN and bit 0x04: no face name is given, the font
// mapper picks one for these attributes.
const BYTE kPitchAndFamily = 0x16;

// The state the fitting loop's measuring call works on.
struct FontFitting {
    CDC* dc;
    CFont* font;
    HGDIOBJ kept;  // the context's font before ours, selected back at the end
    const char* text;
};

int CreateAndMeasure(void* context, int height, int quality) {
    FontFitting* fitting = static_cast<FontFitting*>(context);
    if (fitting->font->m_hObject) {
        fitting->dc->SelectObject(fitting->kept);
        fitting->font->DeleteObject();
    }
    fitting->font->CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS,
                              CLIP_CHARACTER_PRECIS, static_cast<BYTE>(quality), kPitchAndFamily, nullptr);
    HGDIOBJ replaced = fitting->dc->SelectObject(fitting->font);
    if (!fitting->kept) fitting->kept = replaced;
    return fitting->dc->GetTextExtent(fitting->text, static_cast<int>(strlen(fitting->text))).cx;
}

RECT ToRect(const BackdropRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }
}  // namespace

CBackdropWnd::CBackdropWnd() : m_bWizardStarted(0) {}

BOOL CBackdropWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CWnd::PreCreateWindow(cs)) return FALSE;
    cs.style = WS_CHILD | WS_VISIBLE;
    cs.lpszClass = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW),
                                       reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    return TRUE;
}

LRESULT CBackdropWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
    OnPaint();
    return 0;
}

void CBackdropWnd::OnPaint() {
    RECT client;
    GetClientRect(&client);
    const int width = client.right, height = client.bottom;
    CPaintDC dc(this);
    dc.SetBkMode(TRANSPARENT);

    for (int i = 0; i < BACKDROP_BAND_COUNT; ++i) {
        BackdropBand band = GetBackdropBand(i, height);
        RECT rect = {0, band.top, width, band.bottom};
        HBRUSH brush = CreateSolidBrush(RGB(band.colour.red, band.colour.green, band.colour.blue));
        dc.FillRect(&rect, brush);
        DeleteObject(brush);
    }

    PaintText(dc, m_titleFont, TEXT_BACKDROP_TITLE, width, height, true);
    PaintText(dc, m_noticeFont, TEXT_BACKDROP_NOTICE, width, height, false);

    // The paint context stays open while the wizard runs; nested paints
    // find the flag already set.
    if (!m_bWizardStarted) RunWizard();
}

void CBackdropWnd::PaintText(CDC& dc, CFont& font, const char* text, int width, int height, bool isTitle) {
    HGDIOBJ kept;
    if (font.m_hObject) {
        kept = dc.SelectObject(&font);
    } else {
        FontFitting fitting = {&dc, &font, nullptr, text};
        FitFontHeight(isTitle ? TitleFontStart(width, height) : NoticeFontStart(width, height), CreateAndMeasure,
                      &fitting);
        kept = fitting.kept;
    }
    BackdropTextPlace place = isTitle ? TitlePlace(width, height) : NoticePlace(width, height);
    RECT shadow = ToRect(place.shadow), foreground = ToRect(place.text);
    dc.SetTextColor(kShadowColour);
    dc.DrawText(text, -1, &shadow, kTextFormat);
    dc.SetTextColor(kForegroundColour);
    dc.DrawText(text, -1, &foreground, kTextFormat);
    dc.SelectObject(kept);
}

void CBackdropWnd::RunWizard() {
    m_bWizardStarted = 1;
    {
        CPropSheet sheet;
        CPropStartup startup;
        CPropInstall install;
        if (SetupState().m_installMode) {
            sheet.Construct(CAPTION_WIZARD, nullptr, 0);
            sheet.AddPage(&startup);
            sheet.AddPage(&install);
        }
        sheet.SetWizardMode();
        sheet.DoModal();  // Finish and Cancel end the program alike
        CoUninitialize();
        if (CWnd* frame = AfxGetMainWnd()) ::PostMessageA(frame->m_hWnd, WM_CLOSE, 0, 0);
    }
}
