// The test bench itself: the display and virtual desktop each test gets,
// screenshots, and the driver's reading of message boxes and wizards. The
// interface tests trust all of these; a fault here would make them pass or
// fail for the wrong reason.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <thread>
#include <vector>

#include "tests/wine/driver/files.h"
#include "tests/wine/driver/message_box.h"
#include "tests/wine/driver/screenshot.h"
#include "tests/wine/driver/test_environment.h"
#include "tests/wine/driver/windows.h"
#include "tests/wine/driver/wizard.h"

namespace {
const COLORREF kPaintedColour = RGB(0x20, 0xC0, 0x60);

LRESULT CALLBACK PaintedWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HBRUSH brush = CreateSolidBrush(kPaintedColour);
        FillRect(dc, &paint.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A window of this thread whose client area is one colour.
HWND CreatePaintedWindow(DWORD style, int x, int y, int width, int height) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = PaintedWindowProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = "TestBenchPainted";
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, windowClass.lpszClassName, "Test bench", style, x, y, width, height, nullptr, nullptr,
                           windowClass.hInstance, nullptr);
}

void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// Pumps this thread's messages until the screen shows colour at every
// point, or the deadline passes; returns the last screenshot.
Screenshot WaitForColourOnScreen(const std::vector<POINT>& points, COLORREF colour, DWORD timeoutMs) {
    Screenshot shot;
    WaitUntil([&] {
        PumpMessages();
        shot = TakeScreenshot();
        for (const POINT& point : points)
            if (shot.Pixel(point.x, point.y) != colour) return false;
        return true;
    }, timeoutMs);
    return shot;
}

bool Covers(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}
}  // namespace

TEST(TestBench, AMaximizedWindowCoversTheScreen) {
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    HWND window = CreatePaintedWindow(WS_OVERLAPPEDWINDOW, 40, 40, 300, 200);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(window));
    EXPECT_TRUE(Covers(WindowRectangle(window), RECT{0, 0, width, height}));
    RECT client = ClientRectangleOnScreen(window);
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.right, width);
    EXPECT_EQ(client.bottom, height);

    // The screen itself shows it, up to its corners.
    std::vector<POINT> corners = {{0, client.top}, {width - 1, client.top}, {0, height - 1}, {width - 1, height - 1}};
    Screenshot shot = WaitForColourOnScreen(corners, kPaintedColour, 20000);
    ASSERT_TRUE(shot.Taken()) << shot.error;
    for (const POINT& corner : corners)
        EXPECT_EQ(shot.Pixel(corner.x, corner.y), kPaintedColour) << corner.x << "," << corner.y;
    DestroyWindow(window);
}

TEST(TestBench, AScreenshotShowsAWindowWhereItIsAndSavesAsPng) {
    HWND window = CreatePaintedWindow(WS_POPUP | WS_VISIBLE, 100, 80, 50, 30);
    ASSERT_NE(window, nullptr);
    std::vector<POINT> inside = {{100, 80}, {149, 109}};
    Screenshot shot = WaitForColourOnScreen(inside, kPaintedColour, 20000);
    ASSERT_TRUE(shot.Taken()) << shot.error;
    EXPECT_EQ(shot.width, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(shot.height, GetSystemMetrics(SM_CYSCREEN));
    for (const POINT& point : inside) EXPECT_EQ(shot.Pixel(point.x, point.y), kPaintedColour);
    EXPECT_NE(shot.Pixel(99, 80), kPaintedColour);
    EXPECT_NE(shot.Pixel(150, 109), kPaintedColour);
    EXPECT_EQ(shot.Pixel(-1, 0), CLR_INVALID);
    EXPECT_EQ(shot.Pixel(shot.width, 0), CLR_INVALID);

    std::string error;
    ASSERT_TRUE(SaveScreenshot("TestBench-painted-window", &error)) << error;
    std::vector<unsigned char> png = ReadFileBytes(ScreenshotFolder() + "TestBench-painted-window.png");
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    DestroyWindow(window);
}

// Screenshots show title bars and dialogs as Windows draws them only when
// Wine finds its own fonts in the prefix (link_wine_fonts in wine_bench.sh):
// without Marlett the title-bar buttons come out as letters, and without
// Tahoma and MS Sans Serif every caption and dialog takes another face.
TEST(TestBench, WineFindsItsOwnFontsForTitleBarsAndDialogs) {
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    for (const char* face : {"Marlett", "Tahoma", "MS Sans Serif"}) {
        HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
        ASSERT_NE(font, nullptr) << face;
        HGDIOBJ previous = SelectObject(screen, font);
        char chosen[LF_FACESIZE] = "";
        GetTextFaceA(screen, LF_FACESIZE, chosen);
        EXPECT_STREQ(chosen, face) << "Wine drew " << face << " with " << chosen;
        SelectObject(screen, previous);
        DeleteObject(font);
    }
    ReleaseDC(nullptr, screen);
}

// Each size is the end of the test's name, which is how the runner knows
// which display to give it.
struct ScreenSize {
    int width;
    int height;
};
class ScreenSizeByName : public testing::TestWithParam<ScreenSize> {};

TEST_P(ScreenSizeByName, DisplayAndDesktopHaveTheNamedSize) {
    int width = 0, height = 0;
    ASSERT_TRUE(RequestedScreenSize(&width, &height));
    EXPECT_EQ(width, GetParam().width);
    EXPECT_EQ(height, GetParam().height);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), GetParam().width);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), GetParam().height);
    Screenshot shot = TakeScreenshot();
    ASSERT_TRUE(shot.Taken()) << shot.error;
    EXPECT_EQ(shot.width, GetParam().width);
    EXPECT_EQ(shot.height, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(TestBench, ScreenSizeByName, testing::Values(ScreenSize{800, 600}, ScreenSize{1024, 768}),
                         [](const testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(TestBench, MessageBoxesReadAsShown) {
    const struct {
        const char* name;
        UINT type;
        BoxIcon icon;
        std::vector<DialogButton> buttons;
        int answer;
    } cases[] = {
        {"error, OK", MB_OK | MB_ICONERROR, BoxIcon::Error, {{IDOK, "OK", true, true}}, IDOK},
        {"question, Yes No",
         MB_YESNO | MB_ICONQUESTION,
         BoxIcon::Question,
         {{IDYES, "&Yes", true, true}, {IDNO, "&No", true, false}},
         IDNO},
        {"warning, OK Cancel",
         MB_OKCANCEL | MB_ICONWARNING,
         BoxIcon::Warning,
         {{IDOK, "OK", true, true}, {IDCANCEL, "Cancel", true, false}},
         IDCANCEL},
        {"information, OK", MB_OK | MB_ICONINFORMATION, BoxIcon::Information, {{IDOK, "OK", true, true}}, IDOK},
        {"no icon, OK", MB_OK, BoxIcon::None, {{IDOK, "OK", true, true}}, IDOK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int answered = 0;
        std::thread shower([&] { answered = MessageBoxA(nullptr, "Bench text.", "Bench box", c.type); });
        HWND box = WaitForMessageBox("Bench box", GetCurrentProcessId(), 20000);
        if (box) {
            MessageBoxFacts facts = ReadMessageBox(box);
            EXPECT_EQ(facts.caption, "Bench box");
            EXPECT_EQ(facts.text, "Bench text.");
            EXPECT_EQ(facts.buttons, c.buttons);
            EXPECT_EQ(facts.icon, c.icon);
            SendCommand(box, c.answer);
        } else {
            ADD_FAILURE() << "no message box";
        }
        shower.join();
        EXPECT_EQ(answered, c.answer);
    }
}

TEST(TestBench, EscapeTypedIntoAMessageBoxCancelsIt) {
    int answered = 0;
    std::thread shower([&] { answered = MessageBoxA(nullptr, "Bench text.", "Bench keys", MB_OKCANCEL); });
    HWND box = WaitForMessageBox("Bench keys", GetCurrentProcessId(), 20000);
    EXPECT_NE(box, nullptr);
    if (box) EXPECT_TRUE(PressKey(box, VK_ESCAPE));
    shower.join();
    EXPECT_EQ(answered, IDCANCEL);
}

namespace {
// A dialog template in memory: the page, one static text, no font given.
class PageTemplate {
public:
    PageTemplate(const wchar_t* caption, const wchar_t* label, int labelId) {
        Add<DWORD>(WS_CHILD | WS_CAPTION | DS_3DLOOK);  // style
        Add<DWORD>(0);                                  // extended style
        Add<WORD>(1);                                   // one item
        Add<short>(0), Add<short>(0), Add<short>(200), Add<short>(100);
        Add<WORD>(0), Add<WORD>(0);  // no menu, default class
        AddText(caption);
        Align();
        Add<DWORD>(WS_CHILD | WS_VISIBLE | SS_LEFT);
        Add<DWORD>(0);
        Add<short>(10), Add<short>(10), Add<short>(180), Add<short>(12);
        Add<WORD>(static_cast<WORD>(labelId));
        Add<WORD>(0xFFFF), Add<WORD>(0x0082);  // the Static class by atom
        AddText(label);
        Add<WORD>(0);  // no creation data
    }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    template <typename T>
    void Add(T value) {
        const WORD* parts = reinterpret_cast<const WORD*>(&value);
        words_.insert(words_.end(), parts, parts + sizeof(T) / sizeof(WORD));
    }
    void AddText(const wchar_t* text) {
        for (; *text; ++text) Add<WORD>(*text);
        Add<WORD>(0);
    }
    void Align() {
        if (words_.size() % 2) Add<WORD>(0);
    }
    std::vector<WORD> words_;
};

INT_PTR CALLBACK BenchPageProcedure(HWND page, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(page, DWLP_USER, reinterpret_cast<const PROPSHEETPAGEA*>(lParam)->lParam);
        return TRUE;
    }
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == PSN_SETACTIVE) {
        bool last = GetWindowLongPtrA(page, DWLP_USER) == 2;
        PostMessageA(GetParent(page), PSM_SETWIZBUTTONS, 0, last ? PSWIZB_BACK | PSWIZB_FINISH : PSWIZB_NEXT);
        return TRUE;
    }
    return FALSE;
}
}  // namespace

TEST(TestBench, AWizardIsFoundReadAndDriven) {
    PageTemplate first(L"First page", L"Welcome to the bench.", 1001);
    PageTemplate second(L"Second page", L"The end of the bench.", 1002);
    INT_PTR ended = 0;
    std::thread shower([&] {
        PROPSHEETPAGEA pages[2] = {};
        const DLGTEMPLATE* templates[2] = {first.Get(), second.Get()};
        for (int i = 0; i < 2; ++i) {
            pages[i].dwSize = sizeof(pages[i]);
            pages[i].dwFlags = PSP_DLGINDIRECT;
            pages[i].pResource = templates[i];
            pages[i].pfnDlgProc = BenchPageProcedure;
            pages[i].lParam = i + 1;
        }
        PROPSHEETHEADERA header = {};
        header.dwSize = sizeof(header);
        header.dwFlags = PSH_WIZARD | PSH_PROPSHEETPAGE;
        header.pszCaption = "Bench wizard";
        header.nPages = 2;
        header.ppsp = pages;
        ended = PropertySheetA(&header);
    });

    HWND sheet = WaitForWizardSheet(GetCurrentProcessId(), 20000);
    if (sheet) {
        EXPECT_TRUE(WaitForWizardPage(sheet, "First page", 10000)) << WindowText(sheet);
        // The page sets its buttons by a posted message: until the sheet
        // has taken it, Back shows the sheet's default (enabled).
        EXPECT_TRUE(WaitUntil([&] { return !SheetButtonState(sheet, kWizardBack).enabled; }, 10000));
        EXPECT_TRUE(SheetButtonState(sheet, kWizardNext).enabled);
        EXPECT_TRUE(SheetButtonState(sheet, kWizardCancel).enabled);
        std::vector<ChildControl> controls = CurrentPageControls(sheet);
        EXPECT_EQ(controls.size(), 1u);
        if (!controls.empty()) {
            EXPECT_EQ(controls[0].id, 1001);
            EXPECT_EQ(controls[0].text, "Welcome to the bench.");
        }
        EXPECT_EQ(ControlText(CurrentWizardPage(sheet)), "First page");

        PressWizardButton(sheet, PSBTN_NEXT);
        EXPECT_TRUE(WaitForWizardPage(sheet, "Second page", 10000)) << WindowText(sheet);
        EXPECT_TRUE(WaitForSheetButtonEnabled(sheet, kWizardFinish, 10000));
        EXPECT_TRUE(SheetButtonState(sheet, kWizardBack).enabled);
        EXPECT_FALSE(SheetButtonState(sheet, kWizardNext).visible);
        EXPECT_EQ(GetControlText(CurrentWizardPage(sheet), 1002), "The end of the bench.");
        // Enter is the default button, Finish here; nothing on the page has the focus.
        EXPECT_TRUE(PressKey(sheet, VK_RETURN));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(sheet); }, 10000));
    } else {
        ADD_FAILURE() << "no wizard sheet";
    }
    if (IsWindow(sheet)) PressWizardButton(sheet, PSBTN_CANCEL);
    shower.join();
    EXPECT_NE(ended, 0);
}
