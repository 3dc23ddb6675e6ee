// Pixel checks and glyphs read back from pixels.
#include "tests/support/pixels.h"

#include "platform/console/cp437.h"
#include "platform/fonts/bitmapfont.h"

#include <algorithm>

namespace testsupport {
namespace {

// Indexed by palette number, so the order must match platform::Black to platform::White.
const char* const kColourNames[16] = {
    "black",     "blue",       "green",       "cyan",       "red",       "magenta",       "brown",  "light grey",
    "dark grey", "light blue", "light green", "light cyan", "light red", "light magenta", "yellow", "white",
};

// The glyphs lie one after the other, one byte a row: the glyph of code c starts at byte c *
// height, so code 65 in the 8x16 font starts at 1040.
struct FontShape {
    int height;
    const uint8_t* rows; // 256 glyphs of `height` rows
};

FontShape ShapeOf(Font font) {
    if (font == Font::Text8x16)
        return {16, &platform::fonts::kCp437Font8x16[0][0]};
    return {8, &platform::fonts::kCp437Font8x8[0][0]};
}

// The highest bit is the leftmost pixel, hence the shift by 7 - col: a row byte of 0x18 has ink in
// columns 3 and 4.
bool GlyphPixel(const FontShape& shape, uint8_t code, int row, int col) {
    return (shape.rows[code * shape.height + row] >> (7 - col) & 1) != 0;
}

bool Blank(const FontShape& shape, int code) {
    for (int row = 0; row < shape.height; ++row)
        if (shape.rows[code * shape.height + row] != 0)
            return false;
    return true;
}

::testing::AssertionResult LineIs(bool lit, const RgbImage& image, const char* what, int fixed, int from, int to,
                                  bool horizontal) {
    // The ends may come in either order, and both are checked. The first wrong pixel ends the
    // check, and the message keeps the ends as the caller gave them.
    for (int i = std::min(from, to); i <= std::max(from, to); ++i) {
        // For a row the fixed coordinate is y and i runs along x; for a column it is the other way
        // round.
        const int x = horizontal ? i : fixed, y = horizontal ? fixed : i;
        if (Lit(image, x, y) != lit)
            return ::testing::AssertionFailure() << what << " " << fixed << " from " << from << " to " << to << ": ("
                                                 << x << ", " << y << ") is " << (lit ? "dark" : "lit");
    }
    return ::testing::AssertionSuccess();
}

} // namespace

void PrintTo(const PaletteColour& colour, std::ostream* out) {
    if (colour.index >= 0 && colour.index < 16)
        *out << kColourNames[colour.index] << " ";
    *out << "(" << colour.index << ", " << Describe(colour.rgb()) << ")";
}

// The comparison is exact: a colour that differs from the palette's black in one component by 1
// already counts as lit.
bool Lit(const RgbImage& image, int x, int y) { return image.At(x, y) != kBlack.rgb(); }

::testing::AssertionResult RowLit(const RgbImage& image, int y, int x1, int x2) {
    return LineIs(true, image, "row", y, x1, x2, true);
}
::testing::AssertionResult RowDark(const RgbImage& image, int y, int x1, int x2) {
    return LineIs(false, image, "row", y, x1, x2, true);
}
::testing::AssertionResult ColumnLit(const RgbImage& image, int x, int y1, int y2) {
    return LineIs(true, image, "column", x, y1, y2, false);
}
::testing::AssertionResult ColumnDark(const RgbImage& image, int x, int y1, int y2) {
    return LineIs(false, image, "column", x, y1, y2, false);
}

::testing::AssertionResult AreaDark(const RgbImage& image, int x1, int y1, int x2, int y2) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
            if (Lit(image, x, y))
                return ::testing::AssertionFailure() << "(" << x << "," << y << ") is " << Describe(image.At(x, y));
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameArea(const RgbImage& a, const RgbImage& b, int x1, int y1, int x2, int y2) {
    // Sizes are compared first, so that a coordinate means the same place in both pictures.
    if (a.width != b.width || a.height != b.height)
        return ::testing::AssertionFailure() << "pictures of different sizes";
    // The corners must come top left first. With x1 > x2 or y1 > y2 the loops do not run and the
    // result is success, unlike AreaDark, which sorts its corners.
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (a.At(x, y) != b.At(x, y))
                return ::testing::AssertionFailure()
                       << "(" << x << "," << y << ") is " << Describe(a.At(x, y)) << " and " << Describe(b.At(x, y));
    return ::testing::AssertionSuccess();
}

// Each row gives w characters and a line feed, so a box 3 wide and 2 high gives 8 characters.
std::string Box(const RgbImage& image, int x, int y, int w, int h) {
    std::string out;
    for (int row = y; row < y + h; ++row) {
        for (int col = x; col < x + w; ++col)
            out += Lit(image, col, row) ? '#' : '.';
        out += '\n';
    }
    return out;
}

Extent LitExtent(const RgbImage& image, int x1, int y1, int x2, int y2) {
    // Starts inside out, with left and top huge and right and bottom -1, so the first lit pixel
    // sets all four sides. Lit pixels at (3, 5) and (7, 4) give left 3, right 7, top 4, bottom 5;
    // with none lit, empty() stays true.
    Extent e;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (Lit(image, x, y)) {
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
                e.top = std::min(e.top, y);
                e.bottom = std::max(e.bottom, y);
            }
    return e;
}

// Packs the ink pixels of the cell into bytes laid out like the font's rows, then looks for a
// glyph with exactly these bytes. One extra or missing ink pixel makes the cell unreadable.
int GlyphAt(const RgbImage& image, int x, int y, Rgb ink, Font font) {
    const FontShape shape = ShapeOf(font);
    uint8_t rows[16] = {};
    bool any = false;
    // Pixels past the right or bottom edge count as having no ink, so a cell cut off by the edge
    // can still be looked up.
    for (int r = 0; r < shape.height; ++r)
        for (int c = 0; c < 8; ++c)
            if (x + c < image.width && y + r < image.height && image.At(x + c, y + r) == ink) {
                // Column 0 sets 0x80 and column 3 sets 0x10, the same bit order GlyphPixel reads.
                rows[r] = static_cast<uint8_t>(rows[r] | (0x80 >> c));
                any = true;
            }
    if (!any)
        return kNoInk;
    // The printable characters first, so that a glyph two codes share reads
    // as the ordinary one.
    for (int code = 32; code < 256 + 32; ++code) {
        // The loop runs from 32 to 287 and the mask wraps its end: 256 becomes 0 and 287 becomes
        // 31, so the codes below 32 are tried last.
        const int c = code & 0xFF;
        // Code 0 is passed over because a result of 0 already means kNoInk.
        if (c != 0 && !Blank(shape, c) && std::equal(rows, rows + shape.height, shape.rows + c * shape.height))
            return c;
    }
    return kUnreadable;
}

std::string TextAt(const RgbImage& image, int x, int y, Rgb ink, int cells, Font font) {
    std::string utf8;
    for (int cell = 0; cell < cells; ++cell) {
        // Cells are 8 pixels wide in both fonts; only the height differs.
        const int code = GlyphAt(image, x + 8 * cell, y, ink, font);
        if (code == kUnreadable)
            utf8 += "\xEF\xBF\xBD";
        else
            utf8 += platform::Cp437ToUtf8(std::string(1, static_cast<char>(code == kNoInk ? ' ' : code)));
    }
    return utf8;
}

::testing::AssertionResult ShowsText(const RgbImage& image, int x, int y, std::string_view utf8, Rgb ink, Blanks blanks,
                                     Font font) {
    // Without this check an empty picture would make At throw out of the vector instead of giving
    // a readable failure.
    if (image.width == 0)
        return ::testing::AssertionFailure() << "no picture";
    const FontShape shape = ShapeOf(font);
    // After the conversion one byte is one cell, so i is the cell's number even where a character
    // takes several bytes in UTF-8.
    const std::string text = platform::Cp437(utf8);
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t code = static_cast<uint8_t>(text[i]);
        // Nothing in a skipped cell is looked at, so ink of another colour may stand there.
        if (code == ' ' && blanks == Blanks::Skipped)
            continue;
        for (int row = 0; row < shape.height; ++row)
            for (int col = 0; col < 8; ++col) {
                // With x = 100, column 5 of the third character (i = 2) is at 100 + 16 + 5 = 121.
                const int px = x + static_cast<int>(i) * 8 + col;
                const Rgb seen = image.At(px, y + row);
                if (seen != (GlyphPixel(shape, code, row, col) ? ink : kBlack.rgb()))
                    return ::testing::AssertionFailure() << "\"" << utf8 << "\" character " << i << ": pixel (" << px
                                                         << "," << y + row << ") is " << Describe(seen);
            }
    }
    return ::testing::AssertionSuccess();
}

} // namespace testsupport
