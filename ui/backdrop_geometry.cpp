#include "ui/backdrop_geometry.h"

namespace {
// Both texts keep this distance from the client area's left edge, and the
// title from its top.
const int kTextInset = 25;
// Fonts shrink no further once they are this small.
const int kSmallestShrinkingHeight = 25;

// Positions and heights are truncated toward zero, never rounded.
int Truncate(double value) { return static_cast<int>(value); }

int MixChannel(float start, float end, float weight) {
    return static_cast<int>(start * (1.0f - weight) + end * weight);
}
}  // namespace

BackdropBand GetBackdropBand(int index, int clientHeight) {
    // Single precision is exact here: every product stays far below 2^24.
    const float step = 1.0f / BACKDROP_BAND_COUNT;
    float bandHeight = static_cast<float>(clientHeight) * step;
    float weight = static_cast<float>(index) * step;  // never reaches 1
    BackdropBand band;
    band.top = static_cast<int>(static_cast<float>(index) * bandHeight);
    band.bottom = static_cast<int>(static_cast<float>(index + 1) * bandHeight);
    band.colour.red = MixChannel(30.0f, 17.0f, weight);
    band.colour.green = MixChannel(200.0f, 17.0f, weight);
    band.colour.blue = MixChannel(210.0f, 34.0f, weight);
    return band;
}

BackdropFontStart TitleFontStart(int clientWidth, int clientHeight) {
    BackdropFontStart start = {clientHeight / 4, clientWidth};
    return start;
}

BackdropFontStart NoticeFontStart(int clientWidth, int clientHeight) {
    BackdropFontStart start = {(clientHeight - kTextInset) / 16, clientWidth - kTextInset};
    return start;
}

int FitFontHeight(BackdropFontStart start, CreateFontAndMeasure measure, void* context) {
    int height = start.height;
    int width = measure(context, height, BACKDROP_FONT_FIRST_QUALITY);
    // "At most 70 %" in whole numbers: 0.7 has no exact binary form, and the
    // stub's x87 and a native build would disagree on widths like 700 of 1000.
    while (10LL * width > 7LL * start.availableWidth && height > kSmallestShrinkingHeight) {
        height = Truncate(height * 0.8);
        width = measure(context, height, BACKDROP_FONT_SHRUNK_QUALITY);
    }
    return height;
}

BackdropTextPlace TitlePlace(int clientWidth, int clientHeight) {
    // The shadow sits 0.4 % of the text rectangle's own size right and down.
    BackdropTextPlace place = {
        {kTextInset, kTextInset, clientWidth, clientHeight},
        {Truncate(kTextInset + 0.004 * (clientWidth - kTextInset)),
         Truncate(kTextInset + 0.004 * (clientHeight - kTextInset)), clientWidth, clientHeight},
    };
    return place;
}

BackdropTextPlace NoticePlace(int clientWidth, int clientHeight) {
    // The line's top is a twelfth of the height above the bottom edge; its
    // shadow sits 0.2 % of the whole client area right and down.
    int top = clientHeight - clientHeight / 12;
    BackdropTextPlace place = {
        {kTextInset, top, clientWidth, clientHeight},
        {Truncate(kTextInset + 0.002 * clientWidth), Truncate(top + 0.002 * clientHeight), clientWidth,
         clientHeight},
    };
    return place;
}
