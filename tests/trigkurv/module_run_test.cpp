// The curve modules and the Lissajous figures under the headless host, run in
// process and checked
// at pixel positions of the 640x480 screen: frame, axes, ticks and title of
// each module, curve points after some steps and after whole passes, the pass
// colours, clipping at the plot area, and F1's animation.
#include "tests/support/inprocess_run.h"
#include "tests/support/pixels.h"
#include "tests/trigkurv/layout.h"
#include "trigkurv/trigkurv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::AreaDark;
using testsupport::Describe;
using testsupport::HeadlessResult;
using testsupport::kBlack;
using testsupport::kBlue;
using testsupport::kLightGrey;
using testsupport::kRed;
using testsupport::kWhite;
using testsupport::kYellow;
using testsupport::Rgb;
using testsupport::RgbImage;
using testsupport::SameArea;
using testsupport::ShowsText;
using namespace trigkurvtest;

// Plays keys into trigkurv's graphics modules and checks the dumped screens at chosen pixels. Most
// tests are tables: a case holds the keys, usually a module key, its coefficients and a number of
// {Space} steps, and the pixels or areas expected afterwards. ExpectPixels compares single points,
// and SameArea compares two pictures where the exact shape does not matter, for clipping, equal
// phases and clearing. The x put in front of the keys here passes the introduction, so the scripts
// start at the menu.
HeadlessResult RunTrigkurv(const std::string& keys) { return testsupport::RunInProcess(trigkurv::Main, "x" + keys); }

struct Pixel {
    int x, y;
    Rgb colour;
    const char* what;
};

// The width is checked first because the positions only make sense on the 640 pixel wide graphics
// screen. The assertion leaves this function alone; the calling test goes on.
void ExpectPixels(const RgbImage& image, const std::vector<Pixel>& pixels, const std::string& context) {
    ASSERT_EQ(image.width, 640) << context;
    for (const Pixel& p : pixels)
        EXPECT_EQ(image.At(p.x, p.y), p.colour)
            << context << ": " << p.what << " at (" << p.x << "," << p.y << ") is " << Describe(image.At(p.x, p.y));
}

// Frame, axes and ticks of the curve modules.
const std::vector<Pixel> kGrid = {
    {2, 24, kWhite, "frame, top left"},
    {637, 455, kWhite, "frame, bottom right"},
    {1, 24, kBlack, "left of the frame"},
    {637, 456, kBlack, "below the frame"},
    {9, 239, kWhite, "x axis, left end"},
    {630, 239, kWhite, "x axis, right end"},
    {631, 239, kBlack, "right of the x axis"},
    {12, 31, kWhite, "y axis, top end"},
    {12, 30, kBlack, "above the y axis"},
    {12, 448, kWhite, "y axis, bottom end"},
    {12, 449, kBlack, "below the y axis"},
    {110, 236, kWhite, "x tick 1"},
    {208, 242, kWhite, "x tick 2"},
    {306, 236, kWhite, "x tick 3"},
    {404, 242, kWhite, "x tick 4"},
    {502, 236, kWhite, "x tick 5"},
    {600, 242, kWhite, "x tick 6"},
    {600, 235, kBlack, "above x tick 6"},
    {601, 236, kBlack, "right of x tick 6"},
    {9, 141, kWhite, "y tick +1"},
    {15, 43, kWhite, "y tick +2"},
    {9, 337, kWhite, "y tick -1"},
    {15, 435, kWhite, "y tick -2"},
    {16, 435, kBlack, "right of y tick -2"},
    {12, 434, kWhite, "y axis through y tick -2"},
};

TEST(TrigkurvModules, ScreenOfEveryCurveModule) {
    struct Case {
        const char* keys; // the module key, and for F2 to F8 an entry
        const char* title;
        // Half the title's length, rounded up, as the title is centred on x = 319: the 29
        // characters of F1 give 15 and a start at 319 - 120 = 199.
        int half_title;
        const char* why;
    };
    const Case cases[] = {
        {"{F1}", "Die Sinus - Funktion: sin (x)", 15, "F1: axes and ticks without a reference curve"},
        {"{F2}2{Enter}", "a * sin (x)", 6, "F2"},
        {"{F3}45{Enter}", "sin (x + c)", 6, "F3"},
        {"{F4}-1{Enter}", "sin (x) + d", 6, "F4"},
        {"{F5}0.5{Enter}", "sin ( b * x )", 7, "F5, 180 steps a pass"},
        {"{F6}1{Enter}2{Enter}3{Enter}", "a * sin (b*x + c)", 9, "F6"},
        {"{F7}1{Enter}2{Enter}3{Enter}", "a1 * sin (b1 * x) + sin (b2 * x)", 16, "F7"},
        {"{F8}1{Enter}90{Enter}", "a * sin (x) * sin ( x + c2 )", 14, "F8"},
    };
    // Steps are not part of these scripts, so a white pixel on the path of sin x can only come
    // from the reference curve.
    for (const Case& c : cases) {
        const auto run = RunTrigkurv(c.keys);
        EXPECT_EQ(run.exit_code, 124) << c.why;
        ASSERT_FALSE(run.images.empty()) << c.why;
        const RgbImage& image = run.images.back();
        ExpectPixels(image, kGrid, c.why);
        EXPECT_TRUE(ShowsText(image, 319 - c.half_title * 8, 10, c.title, kWhite)) << c.why;
        EXPECT_TRUE(AreaDark(image, 0, 0, 639, 9)) << c.why << ": nothing above the title";
        EXPECT_TRUE(ShowsText(image, 639 - 36 * 8, kInputRow, "Zeichnen <Leertaste>  Neue Kurve <n>", kWhite)) << c.why;
        EXPECT_TRUE(ShowsText(image, 639 - 14 * 8, kHintRow, "Beenden  <Esc>", kWhite)) << c.why;
        // F1 is the only module without a reference curve. The same two pixels must then be black,
        // which also shows that the check does not hit an axis or a tick.
        const bool reference = std::string(c.keys) != "{F1}";
        // sin x at 88 degrees (step 22 of 90, step 44 of 180) and at 268 degrees.
        EXPECT_EQ(image.At(162, 141), reference ? kWhite : kBlack) << c.why << ": reference curve at its crest";
        EXPECT_EQ(image.At(470, 337), reference ? kWhite : kBlack) << c.why << ": reference curve at its trough";
    }
}

TEST(TrigkurvModules, CurvePointsAndPassColours) {
    struct Case {
        const char* keys;
        // The expected points follow one scale. 360 degrees take 615 columns from x = 12, and a
        // value of 1 is 98 rows from the axis at 239. Step 1 of F4 with d = 1 is at 4 degrees: 4 *
        // 615 / 360 is about 7, column 19, and 1 + sin 4 is about 1.07, 105 rows up, row 134.
        std::vector<Pixel> pixels;
        const char* why;
    };
    // A pass takes 90 steps in F1 to F4 and F8, and 180 in F5 to F7. Colours count down from 15 to
    // 1 and start again: 1261 = 14 * 90 + 1 is the first step of pass 15, blue, and 1351 = 15 * 90
    // + 1 the first of pass 16, white. The tests look at step 1 because the newer pass has just
    // drawn over the older one there.
    const Case cases[] = {
        {"{F4}1{Enter}{Space*89}",
         {{627, 141, kBlack, "step 90 not yet drawn"}, {620, 148, kWhite, "step 89 at 356 degrees"}},
         "F4 d = 1, 89 steps"},
        {"{F4}1{Enter}{Space*90}",
         {{627, 141, kWhite, "a 90-step pass ends at column 627"}, {628, 141, kBlack, "and not beyond"}},
         "F4 d = 1, one pass"},
        {"{F4}1{Enter}{Space*91}",
         {{12, 141, kYellow, "the start point d above the origin"},
          {19, 134, kYellow, "step 1"},
          {620, 148, kWhite, "the first pass stays"}},
         "F4 d = 1, the 91st step starts the second pass in colour 14"},
        {"{F4}1{Enter}{Space*1261}", {{19, 134, kBlue, "step 1"}}, "F4 d = 1, the 15th pass is blue"},
        {"{F4}1{Enter}{Space*1351}", {{19, 134, kWhite, "step 1"}}, "F4 d = 1, the 16th pass is white again"},
        {"{F3}90{Enter}{Space*91}", {{15, 141, kYellow, "cos x starts at 1"}}, "F3 c = 90, second pass"},
        {"{F5}99999{Enter}{Space}", {{15, 269, kWhite, "step 1 at 198 degrees"}}, "F5 b = 99999, one step"},
        {"{F5}99999{Enter}{Space*2}", {{19, 181, kWhite, "step 2 at 36 degrees"}}, "F5 b = 99999, two steps"},
        {"{F5}99999{Enter}{Space*180}",
         {{624, 209, kWhite, "step 179 at 162 degrees"}, {627, 239, kWhite, "step 180 back on the axis"}},
         "F5 b = 99999, a whole pass without overflow"},
        {"{F5}0.5{Enter}{Space*36}",
         {{135, 181, kWhite, "step 36 at 36 degrees, where sin x is at 72"}},
         "F5 b = 0.5: half a period"},
        {"{F6}-1{Enter}1{Enter}0{Enter}{Space*180}",
         {{166, 337, kWhite, "-sin x at 90 degrees"}, {166, 141, kWhite, "the reference sin x"}},
         "F6 a = -1, b = 1, c = 0"},
        {"{F6}2{Enter}1{Enter}90{Enter}{Space*181}",
         {{14, 43, kYellow, "start point 2 cos 0 above the origin"}},
         "F6 a = 2, b = 1, c = 90, second pass"},
        {"{F7}1{Enter}1{Enter}1{Enter}{Space*180}",
         {{166, 43, kWhite, "crest of 2 sin x"},
          {166, 42, kBlack, "196 pixels above the axis, not more"},
          {473, 435, kWhite, "trough of 2 sin x"},
          {473, 436, kBlack, "196 pixels below the axis"}},
         "F7 a1 = b1 = b2 = 1"},
        {"{F2}-1{Enter}{Space*45}n2{Enter}{Space}",
         {{169, 337, kWhite, "the first curve, -sin x, stays after n"}, {19, 225, kWhite, "the new curve, step 1"}},
         "F2: n keeps the curves drawn so far"},
        {"{F2}-1{Enter}{Space*3}{Enter}{F1}N{Up}{Space}",
         {{39, 266, kWhite, "step 4: the other keys drew nothing"}, {46, 272, kBlack, "no step 5"}},
         "F2: Enter, F-keys, N and cursor keys do nothing"},
        {"{F2}-1{Enter}{Alt+D}", {{19, 246, kWhite, "step 1"}}, "F2: Alt+D, scan code 32, acts like Space"},
        {"{F1}{Space*30}",
         {{217, 200, kRed, "the ordinate of 120 degrees"},
          {100, 154, kRed, "its projection onto the y axis"},
          {11, 200, kWhite, "the bar left of the y axis"},
          {12, 200, kWhite, "the y axis"},
          {13, 200, kWhite, "the bar right of the y axis"},
          {210, 200, kBlack, "the ordinate of step 29 is erased"},
          {110, 236, kWhite, "the ticks are repaired"}},
         "F1, 30 steps"},
        {"{F1}{Space*91}",
         {{11, 235, kYellow, "the bar of the second pass"},
          {19, 236, kRed, "the ordinate of step 1"},
          {162, 141, kWhite, "the first pass stays"}},
         "F1, second pass"},
        {"{F1}{Space*30}n",
         {{217, 200, kBlack, "the ordinate is cleared"},
          {100, 154, kBlack, "the projection is cleared"},
          {11, 200, kBlack, "the bar is cleared"},
          {12, 200, kWhite, "the y axis is drawn again"},
          {306, 236, kWhite, "the ticks are drawn again"}},
         "F1, n clears the plot"},
        {"{F1}{Space*30}n{Space}",
         {{19, 236, kRed, "the ordinate of step 1: 4 degrees again"}},
         "F1, n starts again at 0 degrees"},
    };
    for (const Case& c : cases) {
        const auto run = RunTrigkurv(c.keys);
        EXPECT_EQ(run.exit_code, 124) << c.why;
        EXPECT_EQ(run.standard_output, "") << c.why;
        ASSERT_FALSE(run.images.empty()) << c.why;
        // The last picture is the one from the end of the run, after all the keys have been used
        // up.
        ExpectPixels(run.images.back(), c.pixels, c.why);
    }
}

TEST(TrigkurvModules, CurvesStayInsideTheirArea) {
    struct Area {
        int x1, y1, x2, y2;
    };
    struct Case {
        const char* entry;
        const char* steps;
        // Kept apart from the entry so that a snap fits between the two: the form's change after
        // the entry must not count as a change made by the curve.
        std::vector<Area> unchanged;
        const char* why;
    };
    // The corners belong to the area. Together the four strips leave x = 9 to 630 and y = 31 to
    // 448 free for the curve.
    const Area kAboveThePlot{0, 0, 639, 30};
    const Area kBelowThePlot{0, 449, 639, 479};
    const Area kLeftOfThePlot{0, 0, 8, 479};
    const Area kRightOfThePlot{631, 0, 639, 479};
    // With 98 rows to a unit the plot area reaches a little beyond 2 units either way. For F4 with
    // d = 4 even the lowest value is 3, 294 rows above the axis, so the whole screen must stay as
    // it was. The F9 entry needs no Enter, as its 15 characters fill three fields of five: 99999,
    // 99999 and -9999.
    const Case cases[] = {
        {"{F2}3{Enter}",
         "{Space*90}",
         {kAboveThePlot, kBelowThePlot, kLeftOfThePlot, kRightOfThePlot},
         "F2 a = 3: clipped at the plot area, not over frame and text rows"},
        {"{F4}4{Enter}", "{Space*90}", {{0, 0, 639, 479}}, "F4 d = 4: wholly above the plot area"},
        {"{F7}5{Enter}3{Enter}7{Enter}",
         "{Space*180}",
         {kAboveThePlot, kBelowThePlot, kLeftOfThePlot, kRightOfThePlot},
         "F7 a1 = 5: clipped"},
        {"{F8}1{Enter}0{Enter}", "{Space*90}", {{13, 240, 639, 448}}, "F8 sin^2 x never goes below the axis"},
        {"{F8}1{Enter}180{Enter}", "{Space*90}", {{13, 31, 639, 238}}, "F8 -sin^2 x never goes above it"},
        {"{F9}9999999999-9999",
         "{Space*360}",
         {{0, 0, 105, 479}, {533, 0, 639, 479}, {0, 0, 639, 29}, {0, 449, 639, 479}},
         "F9 with the largest coefficients: the figure never leaves the red box"},
    };
    for (const Case& c : cases) {
        const auto run = RunTrigkurv(std::string(c.entry) + "{Snap}" + c.steps);
        EXPECT_EQ(run.exit_code, 124) << c.why;
        // One picture from the snap before the first step and one from the end, compared area by
        // area.
        ASSERT_EQ(run.images.size(), 2u) << c.why;
        for (const Area& a : c.unchanged)
            EXPECT_TRUE(SameArea(run.images[0], run.images[1], a.x1, a.y1, a.x2, a.y2)) << c.why;
    }
    // The crest of 3 sin x leaves the plot area between about 45 and 135 degrees.
    const auto run = RunTrigkurv("{F2}3{Enter}{Space*90}");
    // The unchanged strips alone would also pass if the curve were missing near the edge. At 45
    // degrees, column 89, 3 sin x is about 2.12, 208 rows above the axis and so just on row 31;
    // the range from 80 to 100 allows for the slope.
    bool cut = false;
    for (int x = 80; x <= 100; ++x)
        cut = cut || run.images.back().At(x, 31) == kWhite;
    EXPECT_TRUE(cut) << "the crest is cut at the top row of the plot area";
}

TEST(TrigkurvModules, EqualPhasesDrawEqualCurves) {
    // The plot area after a whole pass, for phases that differ by whole turns.
    struct Case {
        const char* first;
        const char* second;
    };
    // Phases are equal when they differ by multiples of 360: 450 is 90 + 360, and -450 is 270 -
    // 720. The pairs include negative values because those are brought into the table by adding
    // turns instead of taking them away.
    const Case cases[] = {
        {"{F3}90{Enter}{Space*90}", "{F3}450{Enter}{Space*90}"},
        {"{F3}-90{Enter}{Space*90}", "{F3}270{Enter}{Space*90}"},
        {"{F3}-450{Enter}{Space*90}", "{F3}-90{Enter}{Space*90}"},
        {"{F8}1{Enter}-270{Enter}{Space*90}", "{F8}1{Enter}90{Enter}{Space*90}"},
        {"{F9}1{Enter}1{Enter}-450{Enter}{Space*360}", "{F9}1{Enter}1{Enter}270{Enter}{Space*360}"},
        {"{F9}1{Enter}1{Enter}-90{Enter}{Space*360}", "{F9}1{Enter}1{Enter}270{Enter}{Space*360}"},
    };
    for (const Case& c : cases) {
        const auto a = RunTrigkurv(c.first);
        const auto b = RunTrigkurv(c.second);
        ASSERT_FALSE(a.images.empty() || b.images.empty()) << c.first;
        // The area is the inside of the frame. The whole screen could not be equal, since the
        // typed phases stay visible in the input row below it.
        EXPECT_TRUE(SameArea(a.images.back(), b.images.back(), 3, 25, 636, 454)) << c.first << " and " << c.second;
    }
    // The counter-check: if the phase were ignored, or no curve drawn at all, the comparisons
    // above would still succeed. Phases of 0 and 90 must therefore give different pictures.
    const auto shifted = RunTrigkurv("{F3}0{Enter}{Space*90}");
    const auto cosine = RunTrigkurv("{F3}90{Enter}{Space*90}");
    EXPECT_FALSE(SameArea(shifted.images.back(), cosine.images.back(), 3, 25, 636, 454)) << "the phase counts";
}

TEST(TrigkurvLissajous, ScreenBoxAndClosingFigure) {
    // Five snaps and the end of the run give six pictures: the empty form, then after 359, 360 and
    // 361 steps, then after n. The 100 further steps give n something of the second pass to clear.
    const auto run =
        RunTrigkurv("{F9}{Snap}1{Enter}1{Enter}90{Enter}{Space*359}{Snap}{Space}{Snap}{Space}{Snap}{Space*100}n{Snap}");
    EXPECT_EQ(run.exit_code, 124);
    ASSERT_EQ(run.images.size(), 6u);
    const RgbImage& empty = run.images[0];
    EXPECT_TRUE(ShowsText(empty, 319 - 26 * 8, 10, "LISSAJOUS - Figuren:   X: sin(b1*t)  Y: sin(b2*t+c2)", kWhite));
    // The box runs from x = 106 to 532 and from y = 30 to 448, so its centre is (319, 239), where
    // the axes cross, with 213 columns and 209 rows to its sides. The figure is scaled to these
    // two lengths.
    ExpectPixels(empty,
                 {{2, 24, kWhite, "frame"},
                  {637, 455, kWhite, "frame"},
                  {9, 239, kWhite, "x axis through the centre"},
                  {630, 239, kWhite, "x axis, right end"},
                  {631, 239, kBlack, "right of the x axis"},
                  {319, 28, kWhite, "y axis, top end"},
                  {319, 27, kBlack, "above the y axis"},
                  {319, 451, kWhite, "y axis, bottom end"},
                  {319, 452, kBlack, "below the y axis"},
                  {106, 30, kRed, "box, top left"},
                  {532, 30, kRed, "box, top right"},
                  {106, 448, kRed, "box, bottom left"},
                  {532, 448, kRed, "box, bottom right"},
                  {319, 30, kRed, "the box over the y axis"},
                  {105, 30, kBlack, "left of the box"},
                  {106, 29, kBlack, "above the box"},
                  {533, 448, kBlack, "right of the box"},
                  {532, 449, kBlack, "below the box"},
                  {110, 236, kBlack, "no ticks"}},
                 "F9 before the entry");

    // With 1, 1, 90 the figure is X = sin t, Y = cos t, an ellipse that starts at the top. A step
    // is one degree, so after 359 steps the pen is at t = 359, column 315, and the piece from
    // there to column 319 is still open. The pixel at 317 lies in that gap.
    ExpectPixels(run.images[1],
                 {{532, 239, kWhite, "the ellipse touches the right side"},
                  {106, 239, kWhite, "the left side"},
                  // SineTable[90] is just below 1: the top and bottom stay a pixel inside.
                  {319, 447, kWhite, "the bottom"},
                  {319, 448, kRed, "the bottom side of the box"},
                  {317, 31, kBlack, "the last segment is not drawn yet"}},
                 "F9 1, 1, 90 after 359 steps");
    ExpectPixels(run.images[2], {{317, 31, kWhite, "the 360th step closes the figure"}}, "F9 after 360 steps");
    // At t = 1 the ellipse is about 4 columns right of the centre, which gives 323. Yellow there
    // means that the new pass has begun at t = 0 again and has drawn over the white one.
    ExpectPixels(run.images[3], {{323, 31, kYellow, "the 361st step starts at t = 0 in colour 14"}},
                 "F9 after 361 steps");
    // The comparison takes in the full screen, so the typed values and the drawing keys must be
    // gone as well, and the cursor must be back in the first field.
    EXPECT_TRUE(SameArea(run.images[0], run.images[4], 0, 0, 639, 479)) << "n clears the figure and asks anew";
}

TEST(TrigkurvLissajous, FigureEightCrossesAtTheCentre) {
    // The first 90 steps are a quarter of a pass and the other 270 complete it. The picture
    // between them tells a half drawn figure from a finished one.
    const auto run = RunTrigkurv("{F9}1{Enter}2{Enter}0{Enter}{Snap}{Space*90}{Snap}{Space*270}");
    ASSERT_EQ(run.images.size(), 3u);
    // X = sin t, Y = sin 2t.
    ExpectPixels(run.images[1],
                 {{532, 239, kWhite, "t = 90 at the right side"},
                  {470, 31, kWhite, "t = 45 at the top"},
                  {470, 447, kBlack, "t = 135 not yet"}},
                 "F9 1, 2, 0 after 90 steps");
    // Y runs twice as fast as X, so it reaches its ends at t = 45, 135, 225 and 315. There sin t
    // is 0.707 or -0.707, which is 151 columns from the centre: 470 on the right and 168 on the
    // left.
    ExpectPixels(run.images[2],
                 {{106, 239, kWhite, "t = 270 at the left side"},
                  {470, 447, kWhite, "t = 135 at the bottom"},
                  {168, 31, kWhite, "t = 225 at the top"},
                  {168, 447, kWhite, "t = 315 at the bottom"}},
                 "F9 1, 2, 0 after 360 steps");
}

} // namespace
