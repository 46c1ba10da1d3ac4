#include "ui/backdrop_geometry.h"

namespace {
// Both texts keep this distance from the client area's left edge, and the
// title from its top.
const int kTextInset = 25;
// Fonts shrink no further once they are this small.
const int kSmallestShrinkingHeight = 25;

// The geometry is whole-number arithmetic. The figures it reproduces are
// fractions truncated toward zero (a band's share of the height, a colour
// a band's way between two, the shadows' 0.4 % and 0.2 %, a fifth less of a
// font): every one of them is a whole number divided by 256, 1,000 or 5,
// which integer division truncates exactly, where floating point would
// need the processor's rounding mode switched for every conversion.

// start * (1 - index/256) + end * index/256, truncated.
int MixChannel(int start, int end, int index) {
    return (start * (BACKDROP_BAND_COUNT - index) + end * index) / BACKDROP_BAND_COUNT;
}

// whole + perMille/1000 * length, truncated; the sum is never negative.
int PlusPerMille(int whole, int perMille, int length) { return (whole * 1000 + perMille * length) / 1000; }
}  // namespace

BackdropBand GetBackdropBand(int index, int clientHeight) {
    BackdropBand band;
    band.top = index * clientHeight / BACKDROP_BAND_COUNT;
    band.bottom = (index + 1) * clientHeight / BACKDROP_BAND_COUNT;
    band.colour.red = MixChannel(30, 17, index);
    band.colour.green = MixChannel(200, 17, index);
    band.colour.blue = MixChannel(210, 34, index);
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
        height = height * 4 / 5;
        width = measure(context, height, BACKDROP_FONT_SHRUNK_QUALITY);
    }
    return height;
}

BackdropTextPlace TitlePlace(int clientWidth, int clientHeight) {
    // The shadow sits 0.4 % of the text rectangle's own size right and down.
    BackdropTextPlace place = {
        {kTextInset, kTextInset, clientWidth, clientHeight},
        {PlusPerMille(kTextInset, 4, clientWidth - kTextInset), PlusPerMille(kTextInset, 4, clientHeight - kTextInset),
         clientWidth, clientHeight},
    };
    return place;
}

BackdropTextPlace NoticePlace(int clientWidth, int clientHeight) {
    // The line's top is a twelfth of the height above the bottom edge; its
    // shadow sits 0.2 % of the whole client area right and down.
    int top = clientHeight - clientHeight / 12;
    BackdropTextPlace place = {
        {kTextInset, top, clientWidth, clientHeight},
        {PlusPerMille(kTextInset, 2, clientWidth), PlusPerMille(top, 2, clientHeight), clientWidth, clientHeight},
    };
    return place;
}
