// What the backdrop paints, as numbers: the gradient's bands, the fitted
// font heights and where the title and the notice line go. Platform-free, so
// the paint handler only turns these into brushes, fonts and DrawText calls.
#pragma once

// The gradient runs from (30, 200, 210) at the top to (17, 17, 34) at the
// bottom in this many horizontal bands.
enum { BACKDROP_BAND_COUNT = 256 };

struct BackdropColour {
    int red, green, blue;
};

// Rows [top, bottom) of the client area; the band spans its full width.
// Bands tile the area exactly; below 256 rows some are empty (top == bottom).
struct BackdropBand {
    int top, bottom;
    BackdropColour colour;
};

// Band index (0 = top) of a client area clientHeight rows high.
BackdropBand GetBackdropBand(int index, int clientHeight);

// The font qualities the fitting asks for; equal to Win32's PROOF_QUALITY
// and DRAFT_QUALITY, so they go to CreateFontA as they are.
enum {
    BACKDROP_FONT_FIRST_QUALITY = 2,   // PROOF_QUALITY: the first creation
    BACKDROP_FONT_SHRUNK_QUALITY = 1,  // DRAFT_QUALITY: every smaller one
};

// (Re)creates the text's font at height with quality, selects it and returns
// the width of the whole text laid out as one line.
typedef int (*CreateFontAndMeasure)(void* context, int height, int quality);

// Where a text's font starts and the width it should fit in.
struct BackdropFontStart {
    int height;
    int availableWidth;
};
BackdropFontStart TitleFontStart(int clientWidth, int clientHeight);
BackdropFontStart NoticeFontStart(int clientWidth, int clientHeight);

// Creates the font at start.height, then shrinks it by a fifth, creating and
// measuring it again each time, until the text takes at most 70 % of the
// available width or the height is 25 or less. Returns the final height: the
// font of the last call to measure is the one to keep.
int FitFontHeight(BackdropFontStart start, CreateFontAndMeasure measure, void* context);

// Left, top, right, bottom, as in a Win32 RECT.
struct BackdropRect {
    int left, top, right, bottom;
};
struct BackdropTextPlace {
    BackdropRect text;    // drawn last, in the foreground colour
    BackdropRect shadow;  // drawn first, in black, slightly right and down
};
BackdropTextPlace TitlePlace(int clientWidth, int clientHeight);
BackdropTextPlace NoticePlace(int clientWidth, int clientHeight);
