// Rectangles, bars, the viewport with clipping on and off, clearing, colours.
#include "tests/platform/graphics/graph_test_util.h"

#include <gtest/gtest.h>

#include <climits>

namespace platform::testing {
namespace {

// Expects x1 <= x2 and y1 <= y2; with swapped corners a loop would run zero times and lose edges.
// The set absorbs corners that two edges share. Nothing is clipped, so points may lie off the
// screen.
Pixels Outline(int x1, int y1, int x2, int y2) {
    Pixels p;
    for (int x = x1; x <= x2; ++x)
        p.insert({x, y1}), p.insert({x, y2});
    for (int y = y1; y <= y2; ++y)
        p.insert({x1, y}), p.insert({x2, y});
    return p;
}

// Both ends are included, giving (x2 - x1 + 1) * (y2 - y1 + 1) pixels, and swapped corners give an
// empty set.
Pixels Filled(int x1, int y1, int x2, int y2) {
    Pixels p;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            p.insert({x, y});
    return p;
}

TEST(GraphRectangle, OutlineIncludesCornersAndXorSwitchesEachPixelOnce) {
    struct Case {
        int x1, y1, x2, y2;
        Pixels expected;
        const char* why;
    } cases[] = {
        {5, 6, 20, 30, Outline(5, 6, 20, 30), "ordinary"},
        {20, 30, 5, 6, Outline(5, 6, 20, 30), "corners given the other way round"},
        {8, 8, 8, 8, {{8, 8}}, "a single point"},
        {3, 9, 40, 9, Outline(3, 9, 40, 9), "a flat rectangle is one line"},
        {50, 20, 70, 60, Outline(50, 20, 70, 60), "right and bottom edges off screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SmallScreen copy, xored;
        copy.surface.Rectangle(c.x1, c.y1, c.x2, c.y2);
        xored.surface.SetWriteMode(WriteMode::Xor);
        // On a blank screen XOR lights a pixel at the first hit and darkens it at the second. The
        // flat rectangle and the single point are the hard cases, because opposite edges coincide
        // there and must not both be drawn.
        xored.surface.Rectangle(c.x1, c.y1, c.x2, c.y2);
        Pixels expected;
        // Drops what the 64 x 48 screen cannot show. Of the last case this leaves the top edge
        // from column 50 to 63 and the left edge from row 20 to 47.
        for (auto [x, y] : c.expected)
            if (x < 64 && y < 48)
                expected.insert({x, y});
        EXPECT_EQ(copy.Lit(), expected);
        EXPECT_EQ(xored.Lit(), expected) << "a corner switched twice would be dark";
    }
}

TEST(GraphBar, FillsInclusivelyInTheFillColourWithoutWriteMode) {
    SmallScreen s;
    s.surface.SetWriteMode(WriteMode::Xor);
    s.surface.SetFillStyle(FillStyle::Solid, 4);
    // The corners are given from bottom right to top left; the filled area must still be columns
    // 10 to 30 and rows 5 to 20.
    s.surface.Bar(30, 20, 10, 5);
    s.surface.Bar(30, 20, 10, 5); // XOR would clear it again
    EXPECT_EQ(s.Lit(), Filled(10, 5, 30, 20));
    EXPECT_EQ(s.framebuffer.At(10, 5), 4);
    EXPECT_EQ(s.framebuffer.At(30, 20), 4);
}

TEST(GraphBar, EmptyFillPaintsTheBackground) {
    SmallScreen s;
    s.surface.SetFillStyle(FillStyle::Solid, 14);
    s.surface.Bar(0, 0, 63, 47);
    s.surface.SetFillStyle(FillStyle::Empty, 14);
    // The empty style writes value 0 and disregards the fill colour 14 passed with it.
    s.surface.Bar(10, 10, 20, 12);
    for (auto [x, y] : Filled(10, 10, 20, 12))
        EXPECT_EQ(s.framebuffer.At(x, y), 0);
    // These three pixels touch the bar on the left, on the right and below, so they would go dark
    // if the fill ran one pixel too far.
    EXPECT_EQ(s.framebuffer.At(9, 10), 14);
    EXPECT_EQ(s.framebuffer.At(21, 12), 14);
    EXPECT_EQ(s.framebuffer.At(15, 13), 14);
}

TEST(GraphBar, PatternsSetFillColourAndBackground) {
    SmallScreen s;
    s.surface.SetFillStyle(FillStyle::Solid, 9);
    s.surface.Bar(0, 0, 63, 47);
    // Each byte is one pattern row and the top bit is its leftmost pixel, so 0x80 followed by
    // zeros lights one pixel in each 8 x 8 block.
    s.surface.SetFillPattern({0x80, 0, 0, 0, 0, 0, 0, 0}, 2);
    s.surface.Bar(0, 0, 15, 15);
    EXPECT_EQ(s.framebuffer.At(0, 0), 2);
    EXPECT_EQ(s.framebuffer.At(8, 8), 2) << "the pattern repeats every 8 pixels";
    EXPECT_EQ(s.framebuffer.At(1, 0), 0) << "clear pattern bits paint the background";
    // Column 16 is just past the bar and keeps the earlier fill.
    EXPECT_EQ(s.framebuffer.At(16, 0), 9);
}

TEST(GraphViewPort, CoordinatesAreRelativeAndClippingOnlyWhenOn) {
    struct Case {
        Clipping clipping;
        // With the viewport's origin at (10, 10), the line runs from (-5, 15) to (90, 15) on the
        // screen, past both of its sides.
        int x1, x2; // the visible part of the line Line(-15, 5, 80, 5) on row 15
        const char* why;
    } cases[] = {
        {Clipping::On, 10, 30, "clipped to the viewport"},
        {Clipping::Off, 0, 63, "clipped to the screen only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SmallScreen s;
        // An assertion, since with a refused viewport the checks below would measure the whole
        // screen.
        ASSERT_TRUE(s.surface.SetViewPort(10, 10, 30, 25, c.clipping));
        s.surface.Line(-15, 5, 80, 5);
        Pixels expected;
        for (int x = c.x1; x <= c.x2; ++x)
            expected.insert({x, 15});
        EXPECT_EQ(s.Lit(), expected);
    }
}

TEST(GraphViewPort, EveryOperationHonoursTheClip) {
    SmallScreen s;
    ASSERT_TRUE(s.surface.SetViewPort(10, 10, 30, 25, Clipping::On));
    s.surface.SetFillStyle(FillStyle::Solid, 3);
    s.surface.Bar(-100, -100, 100, 100);
    EXPECT_EQ(s.Lit(), Filled(10, 10, 30, 25));
    s.surface.ClearDevice();
    // On the screen this is (9, 9) to (31, 26), one pixel outside the viewport on each side. It
    // also shows that ClearDevice leaves the viewport in force.
    s.surface.Rectangle(-1, -1, 21, 16);
    EXPECT_TRUE(s.Lit().empty()) << "the outline lies just outside the viewport";
    // Screen (31, 10), one column too far right. The next pixel is (30, 25), the viewport's last
    // corner, which is still inside.
    s.surface.PutPixel(21, 0, 5);
    s.surface.PutPixel(20, 15, 5);
    EXPECT_EQ(s.Lit(), (Pixels{{30, 25}}));
    // Reading uses viewport coordinates as well, so (20, 15) finds the pixel at (30, 25).
    EXPECT_EQ(s.surface.GetPixel(20, 15), 5);
    s.surface.SetTextStyle(TextFont::Default, TextDirection::Horizontal, 3);
    // Two glyphs at size 3 cover 48 x 24 pixels from (5, 5), reaching past all four sides of the
    // viewport.
    s.surface.OutTextXY(-5, -5, "WW");
    for (auto [x, y] : s.Lit())
        EXPECT_TRUE(x >= 10 && x <= 30 && y >= 10 && y <= 25) << x << "," << y;
}

TEST(GraphViewPort, ExtremeCoordinatesAreClippedNotWrapped) {
    SmallScreen s;
    ASSERT_TRUE(s.surface.SetViewPort(10, 10, 30, 25, Clipping::On));
    s.surface.SetFillStyle(FillStyle::Solid, 3);
    // Adding the viewport's origin, 10, to INT_MAX has no result in an int, so coordinates must be
    // widened or limited before they are shifted.
    s.surface.Bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(s.Lit(), Filled(10, 10, 30, 25));
    s.surface.ClearDevice();
    s.surface.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    // Right and bottom justification move the text further left and up, which would overflow below
    // INT_MIN in plain int arithmetic.
    s.surface.SetTextJustify(HorizJustify::Right, VertJustify::Bottom);
    s.surface.OutTextXY(INT_MIN, INT_MIN, "AB");
    s.surface.SetTextStyle(TextFont::Triplex, TextDirection::Vertical, 10);
    s.surface.OutTextXY(INT_MAX, INT_MAX, "AB");
    EXPECT_TRUE(s.Lit().empty()) << "all of it lies far outside";
    s.surface.SetLineStyle(LineStyle::Solid, 0, LineWidth::Thick);
    // The distance between the ends is about twice INT_MAX, so the line's length does not fit an
    // int either.
    s.surface.Line(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    SmallScreen near;
    ASSERT_TRUE(near.surface.SetViewPort(10, 10, 30, 25, Clipping::On));
    near.surface.SetLineStyle(LineStyle::Solid, 0, LineWidth::Thick);
    // The same diagonal in the same direction with small numbers. It runs from (50, 50) to (-30,
    // -30) on the screen, so both ends lie outside the viewport and cannot affect the comparison.
    near.surface.Line(40, 40, -40, -40);
    EXPECT_EQ(s.Lit(), near.Lit()) << "the thick diagonal through the viewport's corner";
}

TEST(GraphViewPort, InvalidViewPortIsRefusedAndChangesNothing) {
    struct Case {
        int x1, y1, x2, y2;
        const char* why;
    } cases[] = {
        {-1, 0, 10, 10, "left of the screen"},
        {0, 0, 64, 10, "right of the screen"},
        {0, 0, 10, 48, "below the screen"},
        {20, 0, 10, 10, "x1 > x2"},
        {0, 20, 10, 10, "y1 > y2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SmallScreen s;
        // A position away from the origin, so that a refused call which homed it would be noticed.
        s.surface.MoveTo(7, 8);
        EXPECT_FALSE(s.surface.SetViewPort(c.x1, c.y1, c.x2, c.y2, Clipping::On));
        const ViewPort vp = s.surface.GetViewSettings();
        // The full-screen viewport from the Reset is still in place. The last valid column is 63
        // and the last row 47, which makes 64 and 48 the first values refused.
        EXPECT_EQ(std::tuple(vp.x1, vp.y1, vp.x2, vp.y2), std::tuple(0, 0, 63, 47));
        EXPECT_EQ(s.surface.GetX(), 7);
    }
}

TEST(GraphViewPort, ClearViewPortClearsItWhateverTheClippingAndHomesThePosition) {
    for (Clipping clipping : {Clipping::On, Clipping::Off}) {
        SmallScreen s;
        s.surface.SetFillStyle(FillStyle::Solid, 7);
        s.surface.Bar(0, 0, 63, 47);
        ASSERT_TRUE(s.surface.SetViewPort(5, 6, 20, 30, clipping));
        s.surface.MoveTo(3, 3);
        s.surface.ClearViewPort();
        // The viewport is 16 columns by 25 rows, both ends included, so 3072 - 400 = 2672 pixels
        // stay lit.
        EXPECT_EQ(s.Lit().size(), 64u * 48 - 16 * 25);
        EXPECT_EQ(s.framebuffer.At(5, 6), 0);
        EXPECT_EQ(s.framebuffer.At(20, 30), 0);
        EXPECT_EQ(s.framebuffer.At(21, 30), 7);
        EXPECT_EQ(s.framebuffer.At(5, 31), 7);
        EXPECT_EQ(std::pair(s.surface.GetX(), s.surface.GetY()), std::pair(0, 0));
        // Clears the whole screen, including the part outside the viewport that ClearViewPort left
        // alone.
        s.surface.ClearDevice();
        EXPECT_TRUE(s.Lit().empty());
    }
}

TEST(GraphColour, MonochromeModesLightEveryNonzeroColour) {
    SmallScreen mono(64, 48, true);
    EXPECT_EQ(mono.surface.GetColor(), 1) << "the default colour is the maximum colour";
    // Colour 14 must be stored as 1. Keeping just its lowest bit would give 0 and an invisible
    // line.
    mono.surface.SetColor(14);
    mono.surface.Line(0, 0, 10, 0);
    EXPECT_EQ(mono.framebuffer.At(5, 0), 1);
    mono.surface.SetWriteMode(WriteMode::Xor);
    // 15 also becomes 1 before the XOR, so 1 ^ 1 = 0. With the raw value, 1 ^ 15 = 14 would leave
    // the pixel lit.
    mono.surface.SetColor(15);
    mono.surface.Line(0, 0, 10, 0);
    EXPECT_TRUE(mono.Lit().empty()) << "XOR in another colour still switches a lit pixel off";
}

TEST(GraphColour, BackgroundColourIsPaletteEntryZero) {
    SmallScreen s;
    s.surface.SetColor(12);
    s.surface.Line(0, 0, 5, 0);
    // Changes what value 0 looks like, not the pixels that hold it, so nothing is redrawn and the
    // line keeps its 12.
    s.surface.SetBkColor(1);
    EXPECT_EQ(s.framebuffer.palette()[0], 1);
    EXPECT_EQ(s.surface.GetBkColor(), 1);
    EXPECT_EQ(s.framebuffer.At(6, 0), 0) << "background pixels keep value 0";
    EXPECT_EQ(s.framebuffer.At(0, 0), 12);
    s.surface.SetColor(31);
    EXPECT_EQ(s.surface.GetColor(), 15) << "colours are taken modulo 16";
    // Reset also returns palette entry 0 to colour 0.
    s.surface.Reset();
    EXPECT_EQ(s.framebuffer.palette()[0], 0);
}

} // namespace
} // namespace platform::testing
