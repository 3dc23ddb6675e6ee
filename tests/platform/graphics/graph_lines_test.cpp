// Lines: end points, symmetry, exact clipping of far-off coordinates, line
// style patterns, thick lines and XOR.
#include "tests/platform/graphics/graph_test_util.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <random>

namespace platform::testing {
namespace {

// Draws on a fresh surface with default settings and returns the lit pixels as a set, so
// comparisons ignore the order of drawing. Pixels off the screen do not appear.
Pixels DrawLine(int x1, int y1, int x2, int y2, int width = 64, int height = 48) {
    SmallScreen s(width, height);
    s.surface.Line(x1, y1, x2, y2);
    return s.Lit();
}

struct Segment {
    int x1, y1, x2, y2;
    const char* why;
};

// The segments all lie within 64x48. The pixel count below relies on that, because clipping would
// make it smaller.
const Segment kSegments[] = {
    {5, 5, 5, 5, "a single point"},
    {3, 7, 40, 7, "horizontal"},
    {9, 2, 9, 40, "vertical"},
    {2, 2, 30, 30, "diagonal"},
    {1, 3, 50, 20, "shallow, ties in the rounding"},
    {4, 1, 11, 44, "steep"},
    {60, 5, 2, 30, "right to left, downwards"},
    {10, 40, 12, 1, "steep upwards"},
    {0, 0, 4, 2, "dx twice dy: every second step is a tie"},
};

TEST(GraphLine, IncludesBothEndsIsConnectedAndSymmetric) {
    for (const Segment& seg : kSegments) {
        SCOPED_TRACE(seg.why);
        const Pixels forward = DrawLine(seg.x1, seg.y1, seg.x2, seg.y2);
        // The direction of drawing must not decide how a tie is rounded. The segment from (0, 0)
        // to (4, 2) meets ties at x = 1 and x = 3.
        EXPECT_EQ(forward, DrawLine(seg.x2, seg.y2, seg.x1, seg.y1)) << "a line and its reverse differ";
        EXPECT_TRUE(forward.count({seg.x1, seg.y1}));
        EXPECT_TRUE(forward.count({seg.x2, seg.y2}));
        // For (1, 3) to (50, 20) the differences are 49 and 17, so 50 pixels are expected, one in
        // each column.
        const int n = std::max(std::abs(seg.x2 - seg.x1), std::abs(seg.y2 - seg.y1)) + 1;
        EXPECT_EQ(static_cast<int>(forward.size()), n) << "one pixel per step of the major axis";
    }
}

TEST(GraphLine, RoundsTheMinorAxisToTheNearestPixel) {
    // y = x/2 exactly at even x; at odd x the half rounds away from the start.
    EXPECT_EQ(DrawLine(0, 0, 4, 2), (Pixels{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}));
    // y = x/3: 1/3 and 2/3 round to 0 and 1.
    EXPECT_EQ(DrawLine(0, 0, 6, 2), (Pixels{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}}));
}

// A line through lattice points (a*j, b*j) sets the same visible pixels however
// far beyond the screen its ends lie: clipping must not move a single pixel, and
// coordinates must not wrap to 16 or 32 bits.
TEST(GraphLine, FarOffEndsAreClippedExactly) {
    struct Direction {
        int a, b;
        const char* why;
    } directions[] = {
        {1, 0, "horizontal"},        {0, 1, "vertical"},        {1, 1, "diagonal"},
        {3, 1, "shallow"},           {2, -7, "steep, falling"}, {4, 2, "rounding ties at every odd step"},
        {-4, 9, "steep, leftwards"},
    };
    for (auto d : directions) {
        SCOPED_TRACE(d.why);
        // Through (20, 20), the ends just outside the 64x48 screen.
        const int k = 70;
        const Pixels near = DrawLine(20 - d.a * k, 20 - d.b * k, 20 + d.a * k, 20 + d.b * k);
        // This is 1,111,111, so the largest component, 9, puts an end about ten million pixels
        // away. That fits an int, but products of two such distances are around 10^14 and need 64
        // bits.
        const int far = 10'000'000 / 9;
        EXPECT_EQ(near, DrawLine(20 - d.a * far, 20 - d.b * far, 20 + d.a * far, 20 + d.b * far));
        // Only one end far away: the other end's own pixel must stay where it is.
        const Pixels half = DrawLine(20, 20, 20 + d.a * far, 20 + d.b * far);
        EXPECT_EQ(half, DrawLine(20, 20, 20 + d.a * k, 20 + d.b * k));
        EXPECT_TRUE(half.count({20, 20}));
    }
}

TEST(GraphLine, ExtremeIntEndsDrawTheExactLine) {
    // From INT_MIN to INT_MAX on both axes: the diagonal y = x (+1 at INT_MAX, which is odd).
    Pixels diagonal;
    for (int i = 0; i < 48; ++i)
        diagonal.insert({i, i});
    // Both differences are 2^32 - 1 and their product is nearly 2^64, too large even for int64_t.
    // Clipping arithmetic that forms this product in a signed 64-bit value would overflow.
    EXPECT_EQ(DrawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX), diagonal);
    // Rising by one pixel over 2^32 - 1 columns: the step falls exactly at x = 0,
    // so the whole visible part lies on row 1.
    Pixels row1;
    for (int x = 0; x < 64; ++x)
        row1.insert({x, 1});
    // Half of 2^32 - 1 columns from INT_MIN is x = -0.5, so column -1 is still on row 0 and column
    // 0 is the first on row 1.
    EXPECT_EQ(DrawLine(INT_MIN, 0, INT_MAX, 1), row1);
    Pixels column;
    for (int y = 0; y < 48; ++y)
        column.insert({7, y});
    EXPECT_EQ(DrawLine(7, INT_MIN, 7, INT_MAX), column);
    EXPECT_TRUE(DrawLine(INT_MIN, INT_MAX, INT_MIN, INT_MIN).empty()) << "entirely off screen";
    EXPECT_TRUE(DrawLine(INT_MIN, 100, INT_MAX, 100).empty()) << "passes below the screen";
}

TEST(GraphLine, StylePatternsRunFromTheStartPoint) {
    struct Case {
        LineStyle style;
        uint16_t user;
        // The expected row from the start point onwards, '#' for a lit pixel and '.' for an unlit
        // one.
        const char* first_sixteen;
        const char* why;
    } cases[] = {
        {LineStyle::Solid, 0, "################", "solid"},
        {LineStyle::Dotted, 0, "##..##..##..##..", "dotted"},
        {LineStyle::Center, 0, "#######...###...", "centre line"},
        {LineStyle::Dashed, 0, "##########......", "dashed"},
        {LineStyle::UserBit, 0x8001, "#..............#", "user pattern, bit 15 first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SmallScreen fwd, back;
        fwd.surface.SetLineStyle(c.style, c.user, LineWidth::Normal);
        back.surface.SetLineStyle(c.style, c.user, LineWidth::Normal);
        // The line is 32 pixels long, two full periods of the 16-bit pattern, so the repeat can be
        // checked too.
        fwd.surface.Line(0, 3, 31, 3);
        back.surface.Line(31, 3, 0, 3);
        EXPECT_EQ(fwd.Row(3, 0, 15), c.first_sixteen);
        EXPECT_EQ(fwd.Row(3, 16, 31), c.first_sixteen) << "the pattern repeats every 16 pixels";
        // The line from the right starts at column 31, so its first sixteen pixels are columns 31
        // down to 16. Row reads from left to right, hence the reversal.
        std::string reversed = back.Row(3, 16, 31);
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(reversed, c.first_sixteen) << "drawn from the right, the pattern starts at the right end";
    }
}

TEST(GraphLine, UserPatternIsKeptWhenAnotherStyleIsChosen) {
    SmallScreen s;
    s.surface.SetLineStyle(LineStyle::UserBit, 0xF000, LineWidth::Normal);
    s.surface.SetLineStyle(LineStyle::Solid, 0x0000, LineWidth::Normal);
    s.surface.SetLineStyle(LineStyle::UserBit, 0xF000, LineWidth::Normal);
    s.surface.Line(0, 0, 15, 0);
    // 0xF000 has only its top four bits set, so four lit pixels at the start show that the pattern
    // is read from bit 15 downwards.
    EXPECT_EQ(s.Row(0, 0, 15), "####............");
}

TEST(GraphLine, ThickLinesAreThreePixelsAcrossTheMajorAxis) {
    struct Case {
        Segment seg;
        // The offset runs across the major axis: in y when dx is at least dy, otherwise in x. (5,
        // 5) to (30, 17) has 25 against 12, so its side lines lie one row above and below.
        int across_x, across_y; // the offset of the two side lines
    } cases[] = {
        {{5, 10, 40, 10, "horizontal: rows above and below"}, 0, 1},
        {{20, 5, 20, 40, "vertical: columns left and right"}, 1, 0},
        {{5, 5, 30, 17, "shallow: offset in y"}, 0, 1},
        {{5, 5, 17, 30, "steep: offset in x"}, 1, 0},
        {{5, 5, 25, 25, "45 degrees counts as shallow"}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seg.why);
        SmallScreen s;
        s.surface.SetLineStyle(LineStyle::Solid, 0, LineWidth::Thick);
        s.surface.Line(c.seg.x1, c.seg.y1, c.seg.x2, c.seg.y2);
        const Pixels centre = DrawLine(c.seg.x1, c.seg.y1, c.seg.x2, c.seg.y2);
        // A copy, because merge adds pixels to the set it is called on, while centre is still
        // needed for both shifts and the count.
        Pixels expected = centre;
        expected.merge(Shifted(centre, c.across_x, c.across_y));
        expected.merge(Shifted(centre, -c.across_x, -c.across_y));
        EXPECT_EQ(s.Lit(), expected);
        // merge skips pixels already present, so the union would be smaller than three times the
        // centre line if the lines shared any pixel.
        EXPECT_EQ(s.Lit().size(), 3 * centre.size()) << "the three lines do not overlap";
    }
}

TEST(GraphLine, XorSwitchesPixelsAndTwiceRestores) {
    SmallScreen s;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(-30, 90), colour(0, 15);
    // The background is written straight into the framebuffer, so XOR is tested over all sorts of
    // colours and not just over black.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            s.framebuffer.Set(x, y, static_cast<uint8_t>(colour(rng)));
    const auto before = s.Snapshot();
    s.surface.SetWriteMode(WriteMode::Xor);
    for (LineWidth width : {LineWidth::Normal, LineWidth::Thick}) {
        s.surface.SetLineStyle(LineStyle::Dashed, 0, width);
        // The lines are stored because the second pass must repeat exactly the same ones; drawing
        // new random numbers would give others.
        std::vector<std::array<int, 5>> lines;
        for (int i = 0; i < 50; ++i)
            lines.push_back({coord(rng), coord(rng), coord(rng), coord(rng), colour(rng)});
        // XOR does not depend on order, so repeating the whole batch restores the picture although
        // the lines cross. It works only if each shape, including the clipped ones, touches the
        // same pixels both times.
        for (int pass = 0; pass < 2; ++pass)
            for (auto [x1, y1, x2, y2, c] : lines) {
                s.surface.SetColor(c);
                s.surface.Line(x1, y1, x2, y2);
                s.surface.Rectangle(x1, y1, x2, y2);
            }
        EXPECT_EQ(s.Snapshot(), before);
    }
}

TEST(GraphLine, XorCrossingSwitchesTheCrossingPixelOff) {
    SmallScreen s;
    s.surface.SetColor(15);
    s.surface.Line(20, 0, 20, 40);
    s.surface.SetWriteMode(WriteMode::Xor);
    s.surface.Line(0, 10, 60, 10);
    // Both lines have colour 15, and 15 XOR 15 is 0. Beside the crossing, 0 XOR 15 gives 15.
    EXPECT_EQ(s.framebuffer.At(20, 10), 0);
    EXPECT_EQ(s.framebuffer.At(19, 10), 15);
    EXPECT_EQ(s.framebuffer.At(20, 11), 15);
}

TEST(GraphLine, LineToAndLineRelMoveTheCurrentPositionLineDoesNot) {
    SmallScreen s;
    s.surface.MoveTo(3, 4);
    s.surface.Line(10, 10, 20, 20);
    EXPECT_EQ(std::pair(s.surface.GetX(), s.surface.GetY()), std::pair(3, 4));
    s.surface.LineTo(10, 4);
    EXPECT_EQ(std::pair(s.surface.GetX(), s.surface.GetY()), std::pair(10, 4));
    s.surface.LineRel(0, 5);
    EXPECT_EQ(std::pair(s.surface.GetX(), s.surface.GetY()), std::pair(10, 9));
    // Columns 3 to 10 inclusive make eight pixels, which shows that LineTo started at the position
    // from MoveTo and not at the end of the Line call in between.
    EXPECT_EQ(s.Row(4, 3, 10), "########");
    EXPECT_EQ(s.framebuffer.At(10, 9), 15);
    s.surface.MoveRel(-2, -2);
    EXPECT_EQ(std::pair(s.surface.GetX(), s.surface.GetY()), std::pair(8, 7));
}

TEST(GraphLine, RelativeMovesSaturateInsteadOfWrapping) {
    SmallScreen s;
    s.surface.MoveTo(INT_MAX - 1, INT_MIN + 1);
    // INT_MAX - 1 + 10 does not fit an int, and signed overflow is undefined in C++, so the sum
    // has to be clamped before it is stored.
    s.surface.MoveRel(10, -10);
    EXPECT_EQ(s.surface.GetX(), INT_MAX);
    EXPECT_EQ(s.surface.GetY(), INT_MIN);
    // Both sums saturate again, so the line ends where it starts, at (INT_MAX, INT_MIN), far off
    // the screen.
    s.surface.LineRel(INT_MAX, INT_MIN);
    EXPECT_TRUE(s.Lit().empty());
}

} // namespace
} // namespace platform::testing
