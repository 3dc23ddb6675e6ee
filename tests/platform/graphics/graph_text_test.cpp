// Text: metrics, the current position after OutText, vertical orientation,
// justification, and the stroked fonts at every size and direction.
#include "tests/platform/graphics/graph_test_util.h"

#include <gtest/gtest.h>

namespace platform::testing {
namespace {

// Each character is a cell of 8 x 8 pixels times the size: twelve characters at size 1 are 96
// wide. Height does not depend on the text, so an empty string has width 0 but a full line's
// height.
TEST(GraphText, DefaultFontMetricsScaleWithTheSize) {
    SmallScreen s;
    struct Case {
        int size;
        const char* text;
        int width, height;
    } cases[] = {
        {1, "X", 8, 8},
        {1, "Klassengr. x", 96, 8},
        {2, "ab", 32, 16},
        {10, "X", 80, 80},
        {1, "", 0, 8},
        {0, "X", 8, 8} /* below 1 counts as 1 */,
        {11, "X", 80, 80} /* above 10 counts as 10 */,
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Width is measured along the text and height across it, so turning the text does not swap
        // them. Code that needs the extent on the screen has to swap them itself.
        for (TextDirection dir : {TextDirection::Horizontal, TextDirection::Vertical}) {
            s.surface.SetTextStyle(TextFont::Default, dir, c.size);
            EXPECT_EQ(s.surface.TextWidth(c.text), c.width);
            EXPECT_EQ(s.surface.TextHeight(c.text), c.height);
        }
    }
}

// Three characters of 8 pixels give the 24 by which the position moves. Centred, right-justified
// and vertical text leaves it where it was.
TEST(GraphText, OutTextAdvancesOnlyHorizontalLeftJustifiedText) {
    struct Case {
        TextDirection dir;
        HorizJustify horiz;
        VertJustify vert;
        int x_after;
        const char* why;
    } cases[] = {
        {TextDirection::Horizontal, HorizJustify::Left, VertJustify::Top, 5 + 24, "advances by TextWidth"},
        {TextDirection::Horizontal, HorizJustify::Left, VertJustify::Bottom, 5 + 24, "any vertical justification"},
        {TextDirection::Horizontal, HorizJustify::Center, VertJustify::Top, 5, "centred: stays"},
        {TextDirection::Horizontal, HorizJustify::Right, VertJustify::Top, 5, "right-justified: stays"},
        {TextDirection::Vertical, HorizJustify::Left, VertJustify::Top, 5, "vertical: stays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SmallScreen s;
        s.surface.SetTextStyle(TextFont::Default, c.dir, 1);
        s.surface.SetTextJustify(c.horiz, c.vert);
        s.surface.MoveTo(5, 7);
        s.surface.OutText("abc");
        EXPECT_EQ(s.surface.GetX(), c.x_after);
        // The vertical coordinate stays put in each case, for vertical text too.
        EXPECT_EQ(s.surface.GetY(), 7);
        s.surface.OutTextXY(30, 30, "abc");
        EXPECT_EQ(s.surface.GetX(), c.x_after) << "OutTextXY never moves the position";
    }
}

TEST(GraphText, HorizontalTextPutsTheGlyphCellAtThePosition) {
    SmallScreen s;
    s.surface.OutTextXY(3, 4, "L");
    // The 8x8 "L": a stem in columns 1-2 and a foot in row 6 from column 0 to 6.
    EXPECT_EQ(s.Row(4 + 6, 3, 3 + 7), "#######.");
    EXPECT_EQ(s.Row(4 + 3, 3, 3 + 7), ".##.....");
    EXPECT_EQ(s.Row(4 + 7, 3, 3 + 7), "........");
}

// Vertical text is the horizontal image turned 90 degrees counter-clockwise:
// horizontal (hx, hy) in a box w wide lands at (hy, w - 1 - hx).
TEST(GraphText, VerticalTextIsTurnedCounterClockwise) {
    for (int size : {1, 2}) {
        SCOPED_TRACE(size);
        // Both texts are 16 pixels long at size 1 and 32 at size 2, so neither is clipped by the
        // screen and the pixel sets can be compared whole.
        SmallScreen h(80, 80), v(80, 80);
        h.surface.SetTextStyle(TextFont::Default, TextDirection::Horizontal, size);
        v.surface.SetTextStyle(TextFont::Default, TextDirection::Vertical, size);
        h.surface.OutTextXY(0, 0, "LF");
        v.surface.OutTextXY(0, 0, "LF");
        // For size 1 the width is 16, so the left end of the L's foot, (0, 6), lands at (6, 15),
        // at the bottom of the turned box.
        const int w = h.surface.TextWidth("LF");
        Pixels turned;
        for (auto [x, y] : h.Lit())
            turned.insert({y, w - 1 - x});
        EXPECT_EQ(v.Lit(), turned);
    }
    // Reading upwards: the "L" is at the bottom, its foot points up at the right.
    SmallScreen v;
    v.surface.SetTextStyle(TextFont::Default, TextDirection::Vertical, 1);
    v.surface.OutTextXY(10, 5, "LF");
    const Box box = BoundingBox(v.Lit());
    // The turned box is 8 wide and 16 tall with its top left corner at (10, 5), so columns 10 to
    // 17 and rows 5 to 20.
    EXPECT_GE(box.x1, 10);
    EXPECT_LE(box.x2, 17);
    EXPECT_GE(box.y1, 5);
    EXPECT_LE(box.y2, 5 + 15);
    // The foot's right end is (6, 6) in horizontal text and turns to (6, 16 - 1 - 6) = (6, 9),
    // which is screen (16, 14). One row higher is the blank last column of the cell, checked at
    // the end.
    EXPECT_EQ(v.framebuffer.At(10 + 6, 5 + 15 - 6), 15) << "the tip of the L's foot";
    EXPECT_EQ(v.framebuffer.At(10 + 6, 5 + 15), 15) << "the heel of the L's foot";
    EXPECT_EQ(v.framebuffer.At(10 + 6, 5 + 15 - 7), 0);
}

TEST(GraphText, JustificationMovesTheBoxOntoThePoint) {
    struct Case {
        TextDirection dir;
        HorizJustify horiz;
        VertJustify vert;
        // Centring shifts by half the extent, 16 / 2 = 8. Right and bottom shift by the extent
        // minus one, 15 and 7, because the last pixel of the box lands on the point and not the
        // one after it. Vertical text swaps the two extents.
        int dx, dy; // the shift against LeftText/TopText for "AB" at size 1 (box 16 x 8)
        const char* why;
    } cases[] = {
        {TextDirection::Horizontal, HorizJustify::Center, VertJustify::Center, -8, -4, "centred both ways"},
        {TextDirection::Horizontal, HorizJustify::Right, VertJustify::Bottom, -15, -7,
         "right and bottom edges on the point"},
        {TextDirection::Horizontal, HorizJustify::Left, VertJustify::Bottom, 0, -7, "bottom only"},
        {TextDirection::Vertical, HorizJustify::Center, VertJustify::Center, -4, -8, "vertical box is 8 x 16"},
        {TextDirection::Vertical, HorizJustify::Right, VertJustify::Bottom, -7, -15, "vertical, right and bottom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Comparing against the same text shifted makes the test independent of the glyph shapes.
        // It holds as long as both boxes stay on the screen, which (30, 25) allows for each case.
        SmallScreen base, moved;
        base.surface.SetTextStyle(TextFont::Default, c.dir, 1);
        moved.surface.SetTextStyle(TextFont::Default, c.dir, 1);
        moved.surface.SetTextJustify(c.horiz, c.vert);
        base.surface.OutTextXY(30, 25, "AB");
        moved.surface.OutTextXY(30, 25, "AB");
        EXPECT_EQ(moved.Lit(), Shifted(base.Lit(), c.dx, c.dy));
    }
}

TEST(GraphText, TextIsCopiedInTheCurrentColourOverWhatIsThere) {
    SmallScreen s;
    s.surface.SetFillStyle(FillStyle::Solid, 2);
    s.surface.Bar(0, 0, 20, 10);
    s.surface.SetWriteMode(WriteMode::Xor);
    s.surface.SetColor(6);
    s.surface.OutTextXY(0, 0, "L");
    // Under XOR the two passes would give 2 ^ 6 = 4 and then 4 ^ 6 = 2, the bar's colour again.
    // Copying leaves 6.
    s.surface.OutTextXY(0, 0, "L");
    EXPECT_EQ(s.framebuffer.At(1, 3), 6) << "text ignores the write mode";
    // Column 3 lies inside the cell but beside the L's stem. A text that painted its background
    // would have overwritten the bar there.
    EXPECT_EQ(s.framebuffer.At(3, 3), 2) << "only the glyph pixels are drawn";
}

// The bitmap font is left out because its metrics are exact multiples of 8 and are covered above.
const TextFont kStrokeFonts[] = {TextFont::Triplex, TextFont::Small, TextFont::SansSerif, TextFont::Gothic};

TEST(GraphStrokeText, MetricsGrowWithTheSize) {
    SmallScreen s;
    for (TextFont font : kStrokeFonts) {
        // Starting from 0 also makes size 1 prove a positive height and width. From then on each
        // size must be strictly larger, so rounding may not let two neighbouring sizes come out
        // equal.
        int last_height = 0, last_width = 0;
        for (int size = 1; size <= 10; ++size) {
            s.surface.SetTextStyle(font, TextDirection::Horizontal, size);
            const int h = s.surface.TextHeight("A"), w = s.surface.TextWidth("Auswertung");
            EXPECT_GT(h, last_height) << static_cast<int>(font) << " size " << size;
            EXPECT_GT(w, last_width);
            last_height = h;
            last_width = w;
        }
    }
    // The title page stacks four lines of Triplex 5 and needs 4h + 270 < 480.
    s.surface.SetTextStyle(TextFont::Triplex, TextDirection::Horizontal, 5);
    EXPECT_GE(s.surface.TextHeight("A"), 35);
    // At 45 pixels four lines take 180, and 180 + 270 = 450 stays below the 480 available.
    EXPECT_LE(s.surface.TextHeight("A"), 45);
    s.surface.SetTextStyle(TextFont::Triplex, TextDirection::Vertical, 5);
    EXPECT_EQ(s.surface.TextHeight("A"), 40) << "the same metrics in both directions";
}

// Capitals without accents fill their box exactly: from the top row to the
// baseline row, and from the left edge to at most the advance width.
TEST(GraphStrokeText, CapitalsFillTheJustifiedBoxInBothDirections) {
    // One index picks from both arrays, so the tests cover left with top, centre with centre, and
    // right with bottom.
    const HorizJustify horiz[] = {HorizJustify::Left, HorizJustify::Center, HorizJustify::Right};
    const VertJustify vert[] = {VertJustify::Top, VertJustify::Center, VertJustify::Bottom};
    for (TextFont font : kStrokeFonts)
        for (int size = 1; size <= 10; size += 3)
            for (TextDirection dir : {TextDirection::Horizontal, TextDirection::Vertical})
                for (int j = 0; j < 3; ++j) {
                    SCOPED_TRACE(::testing::Message() << "font " << static_cast<int>(font) << " size " << size
                                                      << " dir " << static_cast<int>(dir) << " just " << j);
                    // With the point in the middle there is room for the text on whichever side
                    // justification puts it. A clipped glyph would shrink the bounding box and
                    // spoil the comparison.
                    SmallScreen s(900, 900);
                    s.surface.SetTextStyle(font, dir, size);
                    s.surface.SetTextJustify(horiz[j], vert[j]);
                    s.surface.OutTextXY(450, 450, "HEH");
                    const int w = s.surface.TextWidth("HEH"), h = s.surface.TextHeight("HEH");
                    // Turns the metrics into extents on the screen: for vertical text the height
                    // runs across and the width runs down.
                    const int bw = dir == TextDirection::Horizontal ? w : h;
                    const int bh = dir == TextDirection::Horizontal ? h : w;
                    // Index 0 puts the near edge on the point, 1 the middle and 2 the far edge.
                    // For a 40 pixel extent the box starts at 450, 430 or 411, and in the last
                    // case its final pixel is 411 + 39 = 450.
                    const int left = 450 - (j == 0 ? 0 : j == 1 ? bw / 2 : bw - 1);
                    const int top = 450 - (j == 0 ? 0 : j == 1 ? bh / 2 : bh - 1);
                    const Box box = BoundingBox(s.Lit());
                    if (dir == TextDirection::Horizontal) {
                        // Across the text the capitals must touch both edges exactly. Along it
                        // they need only stay within the box, since the advance width may include
                        // space beside the letters.
                        EXPECT_EQ(box.y1, top);
                        EXPECT_EQ(box.y2, top + bh - 1);
                        EXPECT_GE(box.x1, left);
                        EXPECT_LE(box.x2, left + bw - 1);
                    } else {
                        // Turned counter-clockwise, the tops of the letters face left and the
                        // baseline is the right edge, so the exact checks move to x and the looser
                        // ones to y.
                        EXPECT_EQ(box.x1, left);
                        EXPECT_EQ(box.x2, left + bw - 1);
                        EXPECT_GE(box.y1, top);
                        EXPECT_LE(box.y2, top + bh - 1);
                    }
                }
}

TEST(GraphStrokeText, GermanLettersHaveGlyphs) {
    // CP437: ä ö ü Ä Ö Ü ß µ σ
    const char* letters[] = {"\x84", "\x94", "\x81", "\x8E", "\x99", "\x9A", "\xE1", "\xE6", "\xE5"};
    // In step with the letters above. The last three have no base letter to compare with, so a
    // null pointer skips that part for them.
    const char* bases[] = {"a", "o", "u", "A", "O", "U", nullptr, nullptr, nullptr};
    for (TextFont font : kStrokeFonts)
        for (int i = 0; i < 9; ++i) {
            SCOPED_TRACE(::testing::Message() << "font " << static_cast<int>(font) << " letter " << i);
            SmallScreen s(200, 200), b(200, 200);
            s.surface.SetTextStyle(font, TextDirection::Horizontal, 4);
            b.surface.SetTextStyle(font, TextDirection::Horizontal, 4);
            // Starting at row 50 leaves room above the text. Plain capitals already reach the top
            // row of their box, so the dots of a capital umlaut stand above the given position and
            // would be cut off at row 0.
            s.surface.OutTextXY(50, 50, letters[i]);
            EXPECT_GT(s.surface.TextWidth(letters[i]), 0);
            EXPECT_FALSE(s.Lit().empty());
            if (bases[i]) {
                b.surface.OutTextXY(50, 50, bases[i]);
                const Pixels base = b.Lit(), umlaut = s.Lit();
                // std::includes needs both ranges sorted in the same order, which iterating a
                // std::set guarantees. Both letters are drawn at the same position and size, so
                // every pixel of the base must recur exactly.
                EXPECT_TRUE(std::includes(umlaut.begin(), umlaut.end(), base.begin(), base.end()))
                    << "the umlaut is the base letter plus dots";
                // Rows count downwards, so the smaller y1 is the higher one.
                EXPECT_LT(BoundingBox(umlaut).y1, BoundingBox(base).y1) << "the dots stand above the letter";
            }
        }
}

TEST(GraphStrokeText, OutTextAdvancesByTheStrokedWidth) {
    SmallScreen s(400, 100);
    s.surface.SetTextStyle(TextFont::SansSerif, TextDirection::Horizontal, 2);
    // Measured while size 2 is set, because the width asked for later would be that of size 4.
    const int wert = s.surface.TextWidth("Wert");
    s.surface.MoveTo(10, 10);
    s.surface.OutText("Wert");
    EXPECT_EQ(s.surface.GetX(), 10 + wert);
    // Pieces line up end to end, each one's width rounded on its own.
    s.surface.SetTextStyle(TextFont::SansSerif, TextDirection::Horizontal, 4);
    s.surface.OutText("H");
    s.surface.OutText("H");
    // The sum uses the width of a single "H" twice. The width of "HH" may differ from that by
    // rounding, which is why the check below asks only that it be larger.
    EXPECT_EQ(s.surface.GetX(), 10 + wert + 2 * s.surface.TextWidth("H"));
    EXPECT_GT(s.surface.TextWidth("HH"), s.surface.TextWidth("H"));
}

} // namespace
} // namespace platform::testing
