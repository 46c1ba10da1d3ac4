#include "tests/wine/driver/message_box.h"

#include <algorithm>
#include <cstdlib>

#include "tests/wine/driver/screenshot.h"
#include "tests/wine/driver/windows.h"

namespace {
const struct {
    BoxIcon icon;
    LPCSTR resource;
} kStandardIcons[] = {
    {BoxIcon::Error, IDI_HAND},
    {BoxIcon::Question, IDI_QUESTION},
    {BoxIcon::Warning, IDI_EXCLAMATION},
    {BoxIcon::Information, IDI_ASTERISK},
};

// Part of the icon's opaque pixels that must match for it to count as shown.
const double kMatchNeeded = 0.9;
const int kChannelTolerance = 16;

bool IsPushButton(const ChildControl& control) {
    if (lstrcmpiA(control.className.c_str(), "Button") != 0) return false;
    LONG type = control.style & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

HWND IconControl(HWND dialog) {
    for (const ChildControl& control : ChildControls(dialog))
        if (control.visible && lstrcmpiA(control.className.c_str(), "Static") == 0 &&
            (control.style & SS_TYPEMASK) == SS_ICON)
            return control.window;
    return nullptr;
}

// The icon drawn over a plain background, as 0x00RRGGBB words top-down.
std::vector<DWORD> DrawnIcon(HICON icon, int width, int height, BYTE background) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<DWORD> pixels;
    if (bitmap) {
        HGDIOBJ old = SelectObject(dc, bitmap);
        memset(bits, background, static_cast<size_t>(width) * height * 4);
        DrawIconEx(dc, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
        GdiFlush();
        const DWORD* words = static_cast<const DWORD*>(bits);
        pixels.assign(words, words + static_cast<size_t>(width) * height);
        SelectObject(dc, old);
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
    return pixels;
}

bool Close(BYTE a, BYTE b) { return std::abs(a - b) <= kChannelTolerance; }

// The part of the icon's opaque pixels (the same over black and over
// white) that the screen shows at place.
double MatchOnScreen(const Screenshot& shot, const RECT& place, HICON icon) {
    int width = place.right - place.left, height = place.bottom - place.top;
    std::vector<DWORD> overBlack = DrawnIcon(icon, width, height, 0x00);
    std::vector<DWORD> overWhite = DrawnIcon(icon, width, height, 0xFF);
    if (overBlack.empty() || overWhite.empty()) return 0;
    long opaque = 0, matching = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            DWORD drawn = overBlack[y * width + x] & 0xFFFFFF;
            if (drawn != (overWhite[y * width + x] & 0xFFFFFF)) continue;
            ++opaque;
            COLORREF seen = shot.Pixel(place.left + x, place.top + y);
            if (seen != CLR_INVALID && Close(GetRValue(seen), (drawn >> 16) & 0xFF) &&
                Close(GetGValue(seen), (drawn >> 8) & 0xFF) && Close(GetBValue(seen), drawn & 0xFF))
                ++matching;
        }
    }
    // An icon with hardly any opaque pixel could match anything.
    if (opaque < width * height / 4) return 0;
    return static_cast<double>(matching) / opaque;
}
}  // namespace

const char* BoxIconName(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::None: return "no icon";
        case BoxIcon::Error: return "error icon";
        case BoxIcon::Question: return "question icon";
        case BoxIcon::Warning: return "warning icon";
        case BoxIcon::Information: return "information icon";
        case BoxIcon::Unrecognised: break;
    }
    return "an icon that is no standard one";
}

bool DialogButton::operator==(const DialogButton& other) const {
    return id == other.id && text == other.text && enabled == other.enabled && isDefault == other.isDefault;
}

std::vector<DialogButton> DialogButtons(HWND dialog) {
    std::vector<ChildControl> controls = ChildControls(dialog);
    std::stable_sort(controls.begin(), controls.end(), [](const ChildControl& a, const ChildControl& b) {
        return a.rectangle.left < b.rectangle.left;
    });
    std::vector<DialogButton> buttons;
    for (const ChildControl& control : controls) {
        if (!control.visible || !IsPushButton(control)) continue;
        DialogButton button;
        button.id = control.id;
        button.text = control.text;
        button.enabled = control.enabled;
        button.isDefault = (control.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        buttons.push_back(button);
    }
    return buttons;
}

BoxIcon ShownIcon(HWND messageBox) {
    HWND control = IconControl(messageBox);
    DWORD_PTR handle = 0;
    if (!control || !SendMessageTimeoutA(control, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 5000, &handle) || !handle)
        return BoxIcon::None;
    RECT place = ClientRectangleOnScreen(control);
    if (place.right <= place.left || place.bottom <= place.top) return BoxIcon::None;
    Screenshot shot = TakeScreenshot();
    if (!shot.Taken()) return BoxIcon::Unrecognised;
    BoxIcon best = BoxIcon::Unrecognised;
    double bestMatch = kMatchNeeded;
    for (const auto& standard : kStandardIcons) {
        double match = MatchOnScreen(shot, place, LoadIconA(nullptr, standard.resource));
        if (match >= bestMatch) best = standard.icon, bestMatch = match;
    }
    return best;
}

MessageBoxFacts ReadMessageBox(HWND messageBox) {
    MessageBoxFacts facts;
    facts.caption = WindowText(messageBox);
    facts.text = MessageBoxText(messageBox);
    facts.buttons = DialogButtons(messageBox);
    facts.icon = ShownIcon(messageBox);
    return facts;
}

std::ostream& operator<<(std::ostream& out, BoxIcon icon) { return out << BoxIconName(icon); }

std::ostream& operator<<(std::ostream& out, const DialogButton& button) {
    out << "{id " << button.id << ", \"" << button.text << "\"";
    if (!button.enabled) out << ", disabled";
    if (button.isDefault) out << ", default";
    return out << "}";
}

std::string SystemMessageFor(DWORD code) {
    char text[256];
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                  sizeof(text), nullptr);
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == ' ')) --length;
    return length > 0 ? std::string(text, length) : "Error " + std::to_string(code);
}
