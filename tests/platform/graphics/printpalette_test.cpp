// The grey levels of the paper palettes, as a table: what each standard
// colour becomes on paper in the print palette (for areas and for thin
// lines) and in mono, by its relative luminance, which is what a black and
// white laser printer turns into halftone.
#include "platform/graphics/printpalette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace platform;

constexpr std::array<uint8_t, 16> kIdentity{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

TEST(PrintPalette, GreyLevelsOfEveryColour) {
    struct Row {
        uint8_t colour;
        double area, line; // relative luminance in print
        const char* why;
    };
    // Three levels: black 0, dark 0.05 (still solid in a thin line), light 0.30.
    const Row rows[] = {
        {1, 0.05, 0.05, "blue: dark"},
        {2, 0.05, 0.05, "green: dark"},
        {3, 0.30, 0.05, "cyan: light in areas, dark in lines"},
        {4, 0.05, 0.05, "red: dark, apart from white's black (trigkurv's Lissajous figures)"},
        {5, 0.30, 0.05, "magenta: light in areas"},
        {6, 0.05, 0.05, "brown: dark"},
        {7, 0.00, 0.00, "light grey: black ink"},
        {8, 0.00, 0.00, "dark grey: black ink"},
        {9, 0.05, 0.05, "light blue: dark"},
        {10, 0.05, 0.05, "light green (linode's field): dark"},
        {11, 0.30, 0.05, "light cyan (linode's axes): light in areas"},
        {12, 0.00, 0.00, "light red (linode's solutions): black"},
        {13, 0.05, 0.05, "light magenta: dark"},
        {14, 0.30, 0.05, "yellow: light in areas"},
        {15, 0.00, 0.00, "white: black ink"},
    };
    const auto areas = PixelColours(PaletteChoice::Print, false, kIdentity);
    const auto lines = PixelLineColours(PaletteChoice::Print, false, kIdentity);
    const auto mono = PixelColours(PaletteChoice::Mono, false, kIdentity);
    const auto mono_lines = PixelLineColours(PaletteChoice::Mono, false, kIdentity);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_NEAR(RelativeLuminance(areas[r.colour]), r.area, 0.006);
        EXPECT_NEAR(RelativeLuminance(lines[r.colour]), r.line, 0.006);
        EXPECT_EQ(mono[r.colour], (Rgb{0, 0, 0})) << "mono: black ink only";
        EXPECT_EQ(mono_lines[r.colour], (Rgb{0, 0, 0}));
    }
    EXPECT_EQ(areas[0], kPaper);
    EXPECT_EQ(mono[0], kPaper);
}

// What a program draws together stays apart on a grey printer: each level
// at least 0.05 from the next, no thin line lighter than the dark level.
TEST(PrintPalette, LevelsStandApartAndLinesStayDark) {
    std::set<int> levels;
    const auto areas = PixelColours(PaletteChoice::Print, false, kIdentity);
    const auto lines = PixelLineColours(PaletteChoice::Print, false, kIdentity);
    for (int c = 1; c < 16; ++c) {
        levels.insert(static_cast<int>(RelativeLuminance(areas[c]) * 100 + 0.5));
        EXPECT_LE(RelativeLuminance(lines[c]), kPrintLevels[1] + 0.006) << "colour " << c;
    }
    ASSERT_GE(levels.size(), 3u);
    for (auto a = levels.begin(), b = std::next(a); b != levels.end(); ++a, ++b)
        EXPECT_GE(*b - *a, 5) << "levels " << *a << " and " << *b << " (hundredths)";
    const auto level = [&](int c) { return RelativeLuminance(lines[c]); };
    EXPECT_GT(std::abs(level(10) - level(12)), 0.04) << "linode's field and solutions";
    EXPECT_GT(std::abs(level(15) - level(4)), 0.04) << "trigkurv's Lissajous figure and its frame";
}

// A text cell on paper: the character in its line ink on white or a tint;
// in mono black on white, or white on black for a coloured background.
TEST(PrintPalette, TextCells) {
    struct Row {
        PaletteChoice palette;
        uint8_t attribute;
        Rgb foreground, background;
        const char* why;
    };
    const Row rows[] = {
        {PaletteChoice::Print, 0x07, {0, 0, 0}, kPaper, "light grey on black: black on paper"},
        {PaletteChoice::Print, 0x0E, PrintLineInk(14), kPaper, "yellow text: the dark yellow of lines"},
        {PaletteChoice::Mono, 0x0E, {0, 0, 0}, kPaper, "mono: black on paper"},
        {PaletteChoice::Mono, 0x1F, kPaper, {0, 0, 0}, "mono: white on blue becomes paper on black"},
        {PaletteChoice::Mono, 0x11, {0, 0, 0}, {0, 0, 0}, "mono: hidden stays hidden"},
    };
    for (const Row& r : rows) {
        const CellColours c = TextCellColours(r.palette, r.attribute);
        EXPECT_EQ(c.foreground, r.foreground) << r.why;
        EXPECT_EQ(c.background, r.background) << r.why;
    }
}

} // namespace
