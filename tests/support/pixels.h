// Looking at pictures: the standard colours by name, which pixels of a row, a
// column or an area are lit (any colour but black) or dark, the lit pixels of
// a box drawn as text, the extent of what is lit, one area compared in two
// pictures, and text read back from its pixels, in the 8x8 font of the
// graphics screens or the 8x16 font of the text screen.
//
//     EXPECT_EQ(image.At(12, 141), testsupport::kYellow);
//     EXPECT_TRUE(testsupport::RowLit(image, 239, 9, 630));
//     EXPECT_EQ(testsupport::TextAt(image, 0, 90, testsupport::kLightGreen, 14), "Richtungsfeld:");
#pragma once

#include "platform/graphics/graphconst.h"
#include "platform/graphics/palette.h"
#include "tests/support/rgbimage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace testsupport {

// A colour of the standard palette by its number (0..15, platform::White
// ...), which becomes its Rgb where one is needed: kStandardPalette says what
// each looks like.
struct PaletteColour {
    int index;
    Rgb rgb() const { return platform::kStandardPalette.at(static_cast<size_t>(index)); }
    operator Rgb() const { return rgb(); }
};
void PrintTo(const PaletteColour& colour, std::ostream* out);

inline constexpr PaletteColour kBlack{platform::Black};
inline constexpr PaletteColour kBlue{platform::Blue};
inline constexpr PaletteColour kGreen{platform::Green};
inline constexpr PaletteColour kCyan{platform::Cyan};
inline constexpr PaletteColour kRed{platform::Red};
inline constexpr PaletteColour kMagenta{platform::Magenta};
inline constexpr PaletteColour kBrown{platform::Brown};
inline constexpr PaletteColour kLightGrey{platform::LightGray};
inline constexpr PaletteColour kDarkGrey{platform::DarkGray};
inline constexpr PaletteColour kLightBlue{platform::LightBlue};
inline constexpr PaletteColour kLightGreen{platform::LightGreen};
inline constexpr PaletteColour kLightCyan{platform::LightCyan};
inline constexpr PaletteColour kLightRed{platform::LightRed};
inline constexpr PaletteColour kLightMagenta{platform::LightMagenta};
inline constexpr PaletteColour kYellow{platform::Yellow};
inline constexpr PaletteColour kWhite{platform::White};
// What a lit pixel of a monochrome mode shows.
inline constexpr Rgb kMonochromeLit = platform::kMonochromeLit;

// Any colour but black.
bool Lit(const RgbImage& image, int x, int y);

// Every pixel of row y from x1 to x2 (either order) is lit, or every one dark;
// the same for column x from y1 to y2, and for the area (x1, y1)-(x2, y2)
// (corners included).
::testing::AssertionResult RowLit(const RgbImage& image, int y, int x1, int x2);
::testing::AssertionResult RowDark(const RgbImage& image, int y, int x1, int x2);
::testing::AssertionResult ColumnLit(const RgbImage& image, int x, int y1, int y2);
::testing::AssertionResult ColumnDark(const RgbImage& image, int x, int y1, int y2);
::testing::AssertionResult AreaDark(const RgbImage& image, int x1, int y1, int x2, int y2);

// Two pictures of one size agree in the area (x1, y1)-(x2, y2).
::testing::AssertionResult SameArea(const RgbImage& a, const RgbImage& b, int x1, int y1, int x2, int y2);

// The lit pixels of the box [x, x + w) x [y, y + h), row by row, as '#' and '.'.
std::string Box(const RgbImage& image, int x, int y, int w, int h);

// The smallest box around the lit pixels inside (x1, y1)-(x2, y2).
struct Extent {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};
Extent LitExtent(const RgbImage& image, int x1, int y1, int x2, int y2);

// Text in pixels: cells of 8x8 (the graphics DefaultFont) or 8x16 (the text
// screen, 640x400, cell (c, r) at ((c - 1) * 8, (r - 1) * 16)).
enum class Font { Graphics8x8, Text8x16 };

// The character (CP437) whose glyph the pixels of `ink` in the cell at (x, y)
// form, whatever colour the others have; kNoInk for a cell without ink,
// kUnreadable for one whose ink is no character.
inline constexpr int kNoInk = 0;
inline constexpr int kUnreadable = -1;
int GlyphAt(const RgbImage& image, int x, int y, Rgb ink, Font font = Font::Graphics8x8);

// The characters of `cells` cells from (x, y) in `ink`, as UTF-8: a blank for
// a cell without ink, U+FFFD for one that shows no character.
std::string TextAt(const RgbImage& image, int x, int y, Rgb ink, int cells, Font font = Font::Graphics8x8);

// Whether `utf8` stands in its cells from (x, y) exactly: glyph pixels in
// `ink`, the rest of each cell black. Blank characters are skipped, so that
// texts of two colours on one row can be checked one after the other, or
// checked as cells without ink.
enum class Blanks { Skipped, Checked };
::testing::AssertionResult ShowsText(const RgbImage& image, int x, int y, std::string_view utf8, Rgb ink,
                                     Blanks blanks = Blanks::Skipped, Font font = Font::Graphics8x8);

} // namespace testsupport
