#include "ui/backdrop_geometry.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <utility>
#include <vector>

namespace {
TEST(BackdropBand, ColourTable) {
    const struct {
        int band, red, green, blue;
    } cases[] = {
        {0, 30, 200, 210},  {1, 29, 199, 209},  {64, 26, 154, 166}, {128, 23, 108, 122},
        {192, 20, 62, 78},  {254, 17, 18, 35},  {255, 17, 17, 34},
    };
    for (const auto& c : cases) {
        BackdropColour colour = GetBackdropBand(c.band, 768).colour;
        EXPECT_EQ(colour.red, c.red) << "band " << c.band;
        EXPECT_EQ(colour.green, c.green) << "band " << c.band;
        EXPECT_EQ(colour.blue, c.blue) << "band " << c.band;
    }
}

TEST(BackdropBand, ColourDoesNotDependOnHeight) {
    for (int band = 0; band < BACKDROP_BAND_COUNT; ++band) {
        BackdropColour tall = GetBackdropBand(band, 1200).colour, short_ = GetBackdropBand(band, 7).colour;
        EXPECT_EQ(tall.red, short_.red) << band;
        EXPECT_EQ(tall.green, short_.green) << band;
        EXPECT_EQ(tall.blue, short_.blue) << band;
    }
}

TEST(BackdropBand, ColourDarkensStepByStep) {
    // Each channel only goes down, by at most one level per band.
    for (int band = 1; band < BACKDROP_BAND_COUNT; ++band) {
        BackdropColour above = GetBackdropBand(band - 1, 768).colour, here = GetBackdropBand(band, 768).colour;
        for (auto channel : {std::make_pair(above.red, here.red), std::make_pair(above.green, here.green),
                             std::make_pair(above.blue, here.blue)}) {
            EXPECT_LE(channel.second, channel.first) << band;
            EXPECT_GE(channel.second, channel.first - 1) << band;
        }
    }
}

TEST(BackdropBand, Height768GivesThreeRowsPerBand) {
    for (int band = 0; band < BACKDROP_BAND_COUNT; ++band) {
        BackdropBand rows = GetBackdropBand(band, 768);
        EXPECT_EQ(rows.top, 3 * band);
        EXPECT_EQ(rows.bottom, 3 * band + 3);
    }
}

TEST(BackdropBand, Height600FirstTops) {
    const int tops[] = {0, 2, 4, 7, 9, 11};
    for (int band = 0; band < 6; ++band) EXPECT_EQ(GetBackdropBand(band, 600).top, tops[band]) << band;
}

TEST(BackdropBand, BandsTileTheClientAreaAtEveryHeight) {
    // Band i covers rows floor(i*H/256) up to floor((i+1)*H/256): no gap, no
    // overlap, the last one ending at H; below 256 rows some bands are empty.
    const struct {
        int height, emptyBands;
    } cases[] = {
        {0, 256}, {1, 255}, {2, 254}, {100, 156}, {255, 1}, {256, 0},
        {600, 0}, {768, 0}, {1080, 0}, {1200, 0}, {4320, 0},
    };
    for (const auto& c : cases) {
        int empty = 0;
        for (int band = 0; band < BACKDROP_BAND_COUNT; ++band) {
            BackdropBand rows = GetBackdropBand(band, c.height);
            ASSERT_EQ(rows.top, band * c.height / 256) << "height " << c.height << " band " << band;
            ASSERT_EQ(rows.bottom, (band + 1) * c.height / 256) << "height " << c.height << " band " << band;
            if (rows.top == rows.bottom) ++empty;
        }
        EXPECT_EQ(GetBackdropBand(0, c.height).top, 0) << c.height;
        EXPECT_EQ(GetBackdropBand(BACKDROP_BAND_COUNT - 1, c.height).bottom, c.height) << c.height;
        EXPECT_EQ(empty, c.emptyBands) << c.height;
    }
}

// A font that records every creation and answers with scripted widths.
struct FontLog {
    std::vector<std::pair<int, int>> creations;  // height, quality
    int (*widthAt)(int height, size_t creation);
};

int RecordAndMeasure(void* context, int height, int quality) {
    FontLog* log = static_cast<FontLog*>(context);
    log->creations.emplace_back(height, quality);
    return log->widthAt(height, log->creations.size() - 1);
}

int AlwaysTooWide(int, size_t) { return 1 << 20; }

std::vector<int> Heights(const FontLog& log) {
    std::vector<int> heights;
    for (const auto& creation : log.creations) heights.push_back(creation.first);
    return heights;
}

TEST(FitFontHeight, ShrinksFrom192ToTheLowerLimit) {
    // A text still too wide at 24 is drawn at 24.
    FontLog log = {{}, AlwaysTooWide};
    EXPECT_EQ(FitFontHeight({192, 1024}, RecordAndMeasure, &log), 24);
    EXPECT_EQ(Heights(log), (std::vector<int>{192, 153, 122, 97, 77, 61, 48, 38, 30, 24}));
    ASSERT_EQ(log.creations.size(), 10u);
    EXPECT_EQ(log.creations[0].second, BACKDROP_FONT_FIRST_QUALITY);
    for (size_t i = 1; i < log.creations.size(); ++i)
        EXPECT_EQ(log.creations[i].second, BACKDROP_FONT_SHRUNK_QUALITY) << i;
    EXPECT_EQ(BACKDROP_FONT_FIRST_QUALITY, 2);   // PROOF_QUALITY
    EXPECT_EQ(BACKDROP_FONT_SHRUNK_QUALITY, 1);  // DRAFT_QUALITY
}

TEST(FitFontHeight, LowerLimitTable) {
    // Above 25 a font shrinks once more, however small that makes it; at 25
    // or less it is never shrunk.
    const struct {
        int start;
        std::vector<int> heights;
    } cases[] = {
        {31, {31, 24}}, {30, {30, 24}}, {29, {29, 23}}, {28, {28, 22}}, {27, {27, 21}}, {26, {26, 20}},
        {25, {25}},     {24, {24}},     {1, {1}},       {0, {0}},       {-3, {-3}},     {40, {40, 32, 25}},
    };
    for (const auto& c : cases) {
        FontLog log = {{}, AlwaysTooWide};
        EXPECT_EQ(FitFontHeight({c.start, 800}, RecordAndMeasure, &log), c.heights.back()) << c.start;
        EXPECT_EQ(Heights(log), c.heights) << c.start;
    }
}

TEST(FitFontHeight, StopsAtSeventyPercentOfTheAvailableWidth) {
    // Width proportional to the height, 10 pixels per unit: 0.7 * 1000 = 700.
    const struct {
        int start, availableWidth;
        int (*widthAt)(int, size_t);
        std::vector<int> heights;
    } cases[] = {
        {192, 1024, [](int h, size_t) { return 10 * h; }, {192, 153, 122, 97, 77, 61}},
        {70, 1000, [](int, size_t) { return 700; }, {70}},
        {70, 1000, [](int, size_t) { return 701; }, {70, 56, 44, 35, 28, 22}},
        {46, 999, [](int, size_t) { return 699; }, {46}},
        {46, 999, [](int h, size_t) { return h > 40 ? 700 : 699; }, {46, 36}},
        {150, 800, [](int, size_t) { return 0; }, {150}},
    };
    for (const auto& c : cases) {
        FontLog log = {{}, c.widthAt};
        EXPECT_EQ(FitFontHeight({c.start, c.availableWidth}, RecordAndMeasure, &log), c.heights.back())
            << c.start << " in " << c.availableWidth;
        EXPECT_EQ(Heights(log), c.heights) << c.start << " in " << c.availableWidth;
    }
}

TEST(FitFontHeight, UsesTheLatestMeasurement) {
    // Each shrink measures the text again; an earlier width never decides.
    FontLog log = {{}, [](int, size_t creation) { return creation == 2 ? 100 : 5000; }};
    EXPECT_EQ(FitFontHeight({46, 999}, RecordAndMeasure, &log), 28);
    EXPECT_EQ(Heights(log), (std::vector<int>{46, 36, 28}));
}

TEST(BackdropFontStart, Table) {
    const struct {
        int width, height;
        BackdropFontStart title, notice;
    } cases[] = {
        {1024, 768, {192, 1024}, {46, 999}},
        {800, 600, {150, 800}, {35, 775}},
        {1920, 1080, {270, 1920}, {65, 1895}},
        {640, 480, {120, 640}, {28, 615}},
    };
    for (const auto& c : cases) {
        BackdropFontStart title = TitleFontStart(c.width, c.height), notice = NoticeFontStart(c.width, c.height);
        EXPECT_EQ(title.height, c.title.height) << c.width << "x" << c.height;
        EXPECT_EQ(title.availableWidth, c.title.availableWidth) << c.width << "x" << c.height;
        EXPECT_EQ(notice.height, c.notice.height) << c.width << "x" << c.height;
        EXPECT_EQ(notice.availableWidth, c.notice.availableWidth) << c.width << "x" << c.height;
    }
}

void ExpectRect(const BackdropRect& actual, const BackdropRect& expected, const char* what) {
    EXPECT_EQ(actual.left, expected.left) << what;
    EXPECT_EQ(actual.top, expected.top) << what;
    EXPECT_EQ(actual.right, expected.right) << what;
    EXPECT_EQ(actual.bottom, expected.bottom) << what;
}

TEST(BackdropTextPlace, Table) {
    const struct {
        int width, height;
        BackdropTextPlace title, notice;
    } cases[] = {
        {1024, 768, {{25, 25, 1024, 768}, {28, 27, 1024, 768}}, {{25, 704, 1024, 768}, {27, 705, 1024, 768}}},
        {800, 600, {{25, 25, 800, 600}, {28, 27, 800, 600}}, {{25, 550, 800, 600}, {26, 551, 800, 600}}},
        // 0.004 * 250 and 0.002 * 1000 land exactly on a whole pixel.
        {275, 1000, {{25, 25, 275, 1000}, {26, 28, 275, 1000}}, {{25, 917, 275, 1000}, {25, 919, 275, 1000}}},
        {1920, 1080, {{25, 25, 1920, 1080}, {32, 29, 1920, 1080}}, {{25, 990, 1920, 1080}, {28, 992, 1920, 1080}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        BackdropTextPlace title = TitlePlace(c.width, c.height), notice = NoticePlace(c.width, c.height);
        ExpectRect(title.text, c.title.text, "title");
        ExpectRect(title.shadow, c.title.shadow, "title shadow");
        ExpectRect(notice.text, c.notice.text, "notice");
        ExpectRect(notice.shadow, c.notice.shadow, "notice shadow");
    }
}
}  // namespace
