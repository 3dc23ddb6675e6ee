// The plot unit against recorded device primitives: the order of the
// transformations, clipping and the relative steps it sends, axes and text.
#include "linode/plot.h"
#include "linode/strokefont.h"
#include "tests/linode/recording_device.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace linode;
using linodetest::DeviceLog;
using Log = std::vector<std::string>;

// Pixels per page centimetre on 640x480.
constexpr double kPixelsPerCmX = 639.0 / 40;
// The divisors are the page size, 40 by 28 cm. The numerators are the last pixel's index, not the
// pixel count, so the far page edge falls on pixel 639 or 479.
constexpr double kPixelsPerCmY = 479.0 / 28;

// The machine is a member, so it exists before SetUp calls PlotStart. Plot and DeviceLog are
// globals that outlive a test: SetUp resets both, and tests that loop over cases call PlotStart
// again and clear the log after their own preparation, so that only the calls under test are
// compared.
class PlotUnit : public ::testing::Test {
protected:
    void SetUp() override {
        PlotStart();
        DeviceLog.clear();
    }
    // World = device: window 0..639 x 0..479 on the whole page; the clip
    // rectangle is the whole screen until a test narrows it.
    static void DeviceWindow() {
        // Only the upper window corner is set here, so this must follow PlotStart, which leaves
        // the lower one at 0. The viewport is in hundredths of a centimetre: 4000 by 2800 is the
        // whole page.
        Plot.wx2 = 639;
        Plot.wy2 = 479;
        PlotViewport(0, 0, 4000, 2800);
    }
    // The stage's mapping: one unit 4 cm, origin at 21 cm, 12.5 cm.
    static void StageMapping() {
        PlotScale(4, 4);
        PlotTranslate(21, 12.5L);
    }
    testsupport::ScriptedMachine machine_;
};

// The device image of a world point of the stage, rounded as the unit rounds.
std::pair<int, int> StagePixel(double x, double y) {
    // Ties go to even in the default rounding mode. For (3.25, 0.1), x is 34 * 15.975 = 543.15,
    // giving 543, and y is 12.9 * 17.107 = 220.68, giving 221.
    return {static_cast<int>(std::nearbyint((21 + 4 * x) * kPixelsPerCmX)),
            static_cast<int>(std::nearbyint((12.5 + 4 * y) * kPixelsPerCmY))};
}

TEST_F(PlotUnit, StartMapsThePageOntoTheScreen) {
    EXPECT_EQ(Plot.max_x, 639);
    EXPECT_EQ(Plot.max_y, 479);
    EXPECT_EQ(static_cast<long double>(Plot.vx2), 639);
    EXPECT_EQ(static_cast<long double>(Plot.vy2), 479);
    const DevicePoint low = PlotTransform(0, 0);
    const DevicePoint high = PlotTransform(40, 28);
    EXPECT_NEAR(low.x, 0, 1e-9);
    EXPECT_NEAR(low.y, 0, 1e-9);
    EXPECT_NEAR(high.x, 639, 1e-8);
    EXPECT_NEAR(high.y, 479, 1e-8);
    EXPECT_EQ(Plot.line_mode, 1);
}

TEST_F(PlotUnit, TransformationsActInCallOrderBeforeThoseInForce) {
    struct Case {
        std::function<void()> given;
        double x, y;   // world point
        double px, py; // its place on the page, cm
        const char* why;
    };
    const Case cases[] = {
        {[] {
             PlotScale(4, 4);
             PlotTranslate(21, 12.5L);
         },
         1, 1, 25, 16.5, "scale, then translate"},
        {[] {
             // The point goes to (22, 13.5) and is then multiplied by 4. The result (88, 54) lies
             // off the page, which is fine because PlotTransform does not clip.
             PlotTranslate(21, 12.5L);
             PlotScale(4, 4);
         },
         1, 1, 88, 54, "translate, then scale"},
        {[] {
             PlotRotate(90);
             PlotTranslate(10, 0);
         },
         1, 0, 10, 1, "turn, then translate"},
        {[] {
             // (1, 0) moves to (11, 0), and the quarter turn takes that to (0, 11). In the case
             // before, the turn gives (0, 1) and the shift (10, 1).
             PlotTranslate(10, 0);
             PlotRotate(90);
         },
         1, 0, 0, 11, "translate, then turn"},
        {[] { PlotSlant(45); }, 0, 1, 1, 1, "slant shifts x by y * tan"},
        {[] {
             PlotScale(2, 2);
             // The result is not needed, only the effect on the order. A translation given after
             // this point acts first, (1 + 1) * 2 = 4; without this call it would act last, 1 * 2
             // + 1 = 3.
             PlotTransform(0, 0);
             PlotTranslate(1, 0);
         },
         1, 0, 4, 0, "given after a transformed point: acts before the scale in force"},
        {[] {
             PlotScale(2, 2);
             PlotMatrix saved;
             PlotSave(saved);
             PlotTranslate(5, 0);
             // Puts the translation to use before the restore, so that PlotRestore has to undo
             // more than a call still waiting for its first point. The saved scale alone gives 1 *
             // 2 = 2.
             PlotTransform(0, 0);
             PlotRestore(saved);
         },
         1, 0, 2, 0, "restore drops what was given after the save"},
    };
    for (const Case& c : cases) {
        // Starts from one world unit per centimetre again; otherwise the transformations of the
        // previous case would still be in force.
        PlotStart();
        c.given();
        const DevicePoint p = PlotTransform(c.x, c.y);
        EXPECT_NEAR(p.x / kPixelsPerCmX, c.px, 1e-6) << c.why;
        EXPECT_NEAR(p.y / kPixelsPerCmY, c.py, 1e-6) << c.why;
    }
}

// Zero for both shifts is a special request: the origin goes to the current point. An ordinary
// translation by nothing would leave (0, 0) on the page corner instead of at (5, 7).
TEST_F(PlotUnit, TranslateByZeroMovesToTheCurrentWorldPoint) {
    PlotMove(5, 7);
    PlotTranslate(0, 0);
    const DevicePoint p = PlotTransform(0, 0);
    EXPECT_NEAR(p.x / kPixelsPerCmX, 5, 1e-6);
    EXPECT_NEAR(p.y / kPixelsPerCmY, 7, 1e-6);
}

TEST_F(PlotUnit, ClipWindowNarrowsClippingButKeepsTheMapping) {
    StageMapping();
    PlotMove(1, 1);
    DeviceLog.clear();
    const DevicePoint before = PlotTransform(2, 2);
    PlotClipWindow(-3, -3, 3, 3);
    // The edges are the window corners in rounded pixels. Left is 21 - 12 = 9 cm, 143.775 pixels,
    // so 144; bottom is 0.5 cm, 8.55, so 9; right is 33 cm, 527.175, so 527; top is 24.5 cm,
    // 419.125, so 419.
    EXPECT_EQ(static_cast<long double>(Plot.vx1), 144);
    EXPECT_EQ(static_cast<long double>(Plot.vy1), 9);
    EXPECT_EQ(static_cast<long double>(Plot.vx2), 527);
    EXPECT_EQ(static_cast<long double>(Plot.vy2), 419);
    const DevicePoint after = PlotTransform(2, 2);
    // Exact equality is intended: narrowing the clip rectangle must not touch the matrix, so not
    // even a rounding difference is allowed.
    EXPECT_EQ(static_cast<long double>(after.x), static_cast<long double>(before.x));
    EXPECT_EQ(static_cast<long double>(after.y), static_cast<long double>(before.y));
    EXPECT_EQ(DeviceLog, Log{}) << "the device is not moved";
}

// The unit has to remember the unclipped world point as well as the device position. In the
// re-entry case the first line stops at (200, 150), the second lies wholly outside and sends
// nothing, and the third starts from (250, 250) and enters at (200, 200), hence the absolute move
// there before "line -50 -50".
TEST_F(PlotUnit, ClipsLinesAndSendsRelativeSteps) {
    struct Step {
        char kind; // 'm' PlotMove, 'l' PlotLine
        double x, y;
    };
    // Rejecting a line needs more than a look at its ends. From (50, 180) to (120, 250) one end is
    // left of the rectangle and the other above it, but at x = 100 the line is already at y = 230,
    // so nothing remains.
    struct Case {
        std::vector<Step> steps;
        // Steps come from rounded end points, not from a rounded length: 120.4 to 130.6 becomes
        // 120 to 131, a step of 11, although the length 10.2 would round to 10.
        Log want;
        const char* why;
    };
    // Clip rectangle 100..200 x 100..200 in device units.
    const Case cases[] = {
        {{{'m', 120, 120}, {'l', 180, 150}}, {"move 120 120", "line 60 30"}, "inside to inside"},
        {{{'m', 150, 150}, {'l', 250, 150}}, {"move 150 150", "line 50 0"}, "leaves: drawn to the border"},
        {{{'m', 50, 150}, {'l', 150, 150}},
         {"move 100 150", "line 50 0"},
         "move outside sends nothing; the line enters with an absolute move"},
        {{{'m', 150, 50}, {'l', 150, 150}}, {"move 150 100", "line 0 50"}, "enters from below"},
        {{{'m', 50, 150}, {'l', 250, 150}}, {"move 100 150", "line 100 0"}, "crosses the whole rectangle"},
        {{{'m', 50, 250}, {'l', 250, 250}}, {}, "above, no common part"},
        {{{'m', 50, 180}, {'l', 120, 250}}, {}, "passes the corner outside: clipped to nothing"},
        {{{'m', 100, 100}, {'l', 200, 100}}, {"move 100 100", "line 100 0"}, "on the border counts as inside"},
        {{{'m', 200, 200}}, {"move 200 200"}, "a move to the corner"},
        {{{'m', 150, 150}, {'l', 250, 150}, {'l', 250, 250}, {'l', 150, 150}},
         {"move 150 150", "line 50 0", "move 200 200", "line -50 -50"},
         "re-entry: an absolute move to where the segment enters"},
        {{{'m', 120.5, 121.5}, {'l', 130.5, 121.5}}, {"move 120 122", "line 10 0"}, "ties to even"},
        {{{'m', 120.4, 120}, {'l', 130.6, 120}},
         {"move 120 120", "line 11 0"},
         "steps are differences of rounded points"},
    };
    for (const Case& c : cases) {
        PlotStart();
        DeviceWindow();
        // Must follow DeviceWindow: the arguments are world coordinates, and only with world equal
        // to device do they give the rectangle 100..200.
        PlotClipWindow(100, 100, 200, 200);
        DeviceLog.clear();
        for (const Step& s : c.steps) {
            if (s.kind == 'm')
                PlotMove(s.x, s.y);
            else
                PlotLine(s.x, s.y);
        }
        EXPECT_EQ(DeviceLog, c.want) << c.why;
    }
}

TEST_F(PlotUnit, PenUpSendsSteps) {
    DeviceWindow();
    // With line mode 0 PlotLine still advances the device, by the same relative step but with the
    // pen up.
    Plot.line_mode = 0;
    PlotMove(120, 120);
    PlotLine(130, 135);
    EXPECT_EQ(DeviceLog, (Log{"move 120 120", "step 10 15"}));
}

TEST_F(PlotUnit, AxisWithArrowheadAndTicksShortOfTheEnd) {
    struct Case {
        double degrees, spacing;
        Log want;
        const char* why;
    };
    // The 300 is length 3 at 100 device units each. The four steps after it draw an arrowhead 40
    // long and 10 wide, and add up to zero, so the pen is back at the axis end. arrow_up is the
    // same list turned by 90 degrees, (x, y) becoming (-y, x).
    const Log arrow_right = {"line 300 0", "line 0 -5", "line 40 5", "line -40 5", "line 0 -5"};
    const Log arrow_up = {"line 0 300", "line 5 0", "line -5 40", "line -5 -40", "line 5 0"};
    // Builds the whole expected log: start, shaft with arrowhead, ticks, and the closing move back
    // to the start. Ticks are crossed from 5 units on one side to 5 on the other, so the tick for
    // 1 begins at (200, 105) and goes down 10.
    auto axis = [](const Log& arrow, const Log& ticks) {
        Log log = {"move 100 100"};
        log.insert(log.end(), arrow.begin(), arrow.end());
        log.insert(log.end(), ticks.begin(), ticks.end());
        log.push_back("move 100 100");
        return log;
    };
    const Case cases[] = {
        {0, 1, axis(arrow_right, {"move 200 105", "line 0 -10", "move 300 105", "line 0 -10"}),
         "length 3, spacing 1: ticks at 1 and 2, not at 3"},
        {0, 0, axis(arrow_right, {}), "spacing 0: no ticks"},
        {0, -1, axis(arrow_right, {}), "negative spacing: no ticks"},
        {0, 2, axis(arrow_right, {"move 300 105", "line 0 -10"}), "spacing 2: one tick"},
        {90, 1, axis(arrow_up, {"move 95 200", "line 10 0", "move 95 300", "line 10 0"}), "upwards"},
    };
    for (const Case& c : cases) {
        PlotStart();
        DeviceWindow();
        PlotScale(100, 100);
        PlotMove(1, 1);
        DeviceLog.clear();
        PlotAxis(c.degrees, 3, c.spacing);
        EXPECT_EQ(DeviceLog, c.want) << c.why;
        EXPECT_NEAR(Plot.world_x, 1, 1e-12) << c.why << ": back at the start";
        EXPECT_NEAR(Plot.world_y, 1, 1e-12) << c.why;
        // With only the scale of 100 in force, x = 2 is device 200. An axis origin left behind at
        // (1, 1) would give 300.
        const DevicePoint p = PlotTransform(2, 0);
        EXPECT_NEAR(p.x, 200, 1e-6) << c.why << ": the user matrix is restored";
    }
}

TEST_F(PlotUnit, TextXOfTheAxisLabel) {
    StageMapping();
    PlotMove(3.25L, 0.1L);
    DeviceLog.clear();
    // A character cell is six grid units wide, so size 0.12 makes a grid unit 0.02. The strokes of
    // the x span four units, 0.08, while the text advances by all six.
    PlotText("x", 0, 0.12L, 0.12L, 0);

    // Grid (0, 0)-(4, 4) and (0, 4)-(4, 0) at 0.02 world units per grid unit.
    const auto a = StagePixel(3.25, 0.1), b = StagePixel(3.33, 0.18);
    const auto c = StagePixel(3.25, 0.18), d = StagePixel(3.33, 0.1);
    // Start of the next character cell, 3.25 + 0.12 = 3.37, on the base line; the glyph ends with
    // a pen-up step to it.
    const auto e = StagePixel(3.37, 0.1);
    // Subtracts points that are already rounded, just as the unit forms its steps; rounding the
    // difference could be off by one.
    auto rel = [](const char* kind, std::pair<int, int> from, std::pair<int, int> to) {
        return std::string(kind) + " " + std::to_string(to.first - from.first) + " " +
               std::to_string(to.second - from.second);
    };
    const Log want = {
        "move " + std::to_string(a.first) + " " + std::to_string(a.second),
        rel("line", a, b),
        rel("step", b, c),
        rel("line", c, d),
        rel("step", d, e),
        "move " + std::to_string(e.first) + " " + std::to_string(e.second), // back in the caller's world
    };
    EXPECT_EQ(DeviceLog, want);
    // A fixed value, so that the check does not rest on StagePixel alone: x goes from 543 to 548
    // (548.26) and y from 221 to 226 (226.16).
    EXPECT_EQ(DeviceLog[1], "line 5 5");
    EXPECT_NEAR(Plot.world_x, 3.37, 1e-9) << "the current point follows the text";
    EXPECT_NEAR(Plot.world_y, 0.1, 1e-9);
    EXPECT_EQ(Plot.line_mode, 1) << "the pen is down again";
}

TEST_F(PlotUnit, TextEndsNCharactersFurtherAlongItsDirection) {
    struct Case {
        const char* text;
        double angle;
        int lines;           // pen-down steps sent
        double end_x, end_y; // current world point afterwards
        const char* why;
    };
    // The advance is 10 world units per character, drawn or not: three blanks go from 100 to 130.
    // At 90 degrees the same 10 are added to y instead of x.
    const Case cases[] = {
        {"   ", 0, 0, 130, 100, "blanks draw nothing and advance"},
        {"\x82", 0, 0, 110, 100, "a character without a glyph is a blank"},
        {"", 0, 0, 100, 100, "the empty text stays at the start"},
        {"x", 90, 2, 100, 110, "upwards"},
        {"\x84", 0, 11, 110, 100, "ä (CP437) has a glyph"},
    };
    for (const Case& c : cases) {
        PlotStart();
        DeviceWindow();
        PlotMove(100, 100);
        DeviceLog.clear();
        PlotText(c.text, c.angle, 10, 10, 0);
        int lines = 0;
        // rfind with position 0 can match only at the start of an entry, so it tests for the
        // prefix. The comparison adds 1 or 0, which leaves moves and pen-up steps uncounted.
        for (const std::string& entry : DeviceLog)
            lines += entry.rfind("line", 0) == 0;
        EXPECT_EQ(lines, c.lines) << c.why;
        EXPECT_NEAR(Plot.world_x, c.end_x, 1e-6) << c.why;
        EXPECT_NEAR(Plot.world_y, c.end_y, 1e-6) << c.why;
    }
}

TEST_F(PlotUnit, SlantLeansTheGlyphs) {
    // "|": up 4, up right 2, pen down, 6 down. Grid unit 10 device units.
    const struct {
        // The stroke runs 60 units down, so its sideways part is 60 * tan 15 degrees = 16.08,
        // rounded to 16. A positive slant leans the top to the right, hence the way down goes
        // left.
        double slant;
        const char* line;
    } cases[] = {{0, "line 0 -60"}, {15, "line -16 -60"}, {-15, "line 16 -60"}};
    for (const auto& c : cases) {
        PlotStart();
        DeviceWindow();
        PlotMove(100, 100);
        DeviceLog.clear();
        PlotText("|", 0, 60, 60, c.slant);
        // ASSERT rather than EXPECT, because the next line indexes entry 3 and a shorter log would
        // be read past its end.
        ASSERT_EQ(DeviceLog.size(), 6u) << c.slant;
        EXPECT_EQ(DeviceLog[3], c.line) << "slant " << c.slant;
    }
}

TEST(StrokeFont, GlyphsAsTheirStrokeLists) {
    const struct {
        int code;
        const char* bytes;
        const char* strokes;
    } cases[] = {
        {'x', "?K?3?[?Q", "P 54 P 24 P 74 P 62"},
        {'A', "?DHQX$?0:?S?Y ", "P 45 51 62 71 05 P 21 33 P 64 P 72 01"},
        {31, "?DHPX (PX (0?S", "ß: P 45 51 61 71 01 11 61 71 01 11 21 P 64"},
        {' ', "U", "66"},
        {'~', "CH?HXH?Y#", "44 51 P 51 71 51 P 72 04"},
    };
    for (const auto& c : cases) {
        const Glyph& g = GlyphOf(c.code);
        // The string is built from the glyph's count, not up to a terminator, so a wrong count
        // fails as well. The strokes column is only printed with a failure.
        EXPECT_EQ(std::string(g.bytes, size_t(g.count)), c.bytes) << c.strokes;
    }
}

// Printable ASCII keeps its own code, seven CP437 letters share codes 25 to 31, and everything
// else tried here falls back to the blank, 32. Character 31 must fall back too: glyph 31 belongs
// to 0xE1, and passing the character through would print that letter.
TEST(StrokeFont, GlyphCodesOfCp437Characters) {
    const struct {
        uint8_t ch;
        int code;
    } cases[] = {{0xE1, 31}, {0x81, 30}, {0x94, 29}, {0x84, 28}, {0x9A, 27}, {0x99, 26}, {0x8E, 25},
                 {'A', 'A'}, {' ', ' '}, {'~', '~'}, {0x82, 32}, {127, 32},  {31, 32},   {0xFF, 32}};
    for (const auto& c : cases)
        EXPECT_EQ(GlyphCode(c.ch), c.code) << int(c.ch);
}

} // namespace
