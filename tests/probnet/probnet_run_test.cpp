// probnet under the headless host, in process: the 17 mark paths at the
// positions they take on a 640x480 screen, the frame and its captions on each
// adapter, the pauses in the log, and the final wait for one input line.
#include "probnet/probnet.h"
#include "tests/support/inprocess_run.h"
#include "tests/support/pixels.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using testsupport::Box;
using testsupport::ColumnLit;
using testsupport::Extent;
using testsupport::HeadlessResult;
using testsupport::Lit;
using testsupport::LitExtent;
using testsupport::RgbImage;
using testsupport::RowDark;
using testsupport::RowLit;

// One run per adapter with a snapshot of the finished paper, kept for all tests.
const HeadlessResult& PaperRun(const std::string& adapter) {
    // The script takes a snapshot and then types Enter. Both are met at the final wait, after the
    // drawing, so the snapshot shows the finished paper and Enter ends the run.
    return testsupport::CachedRunInProcess(probnet::Main, "{Snap}{Enter}", testsupport::OnAdapter(adapter));
}

const RgbImage& Paper(const std::string& adapter) {
    const HeadlessResult& run = PaperRun(adapter);
    // Two pictures are expected, the snapshot and then the screen at the end of the run. With
    // another count front() could be the wrong picture or none, so this throws before a pixel
    // check can mislead.
    if (run.images.size() != 2)
        throw std::runtime_error("probnet on " + adapter + ": no snapshot of the paper");
    return run.images.front();
}

// The field on 640x480.
constexpr int kLeft = 150, kRight = 488;

// Each path has three legs: row y_left from the left edge to the curve, column x_curve to the
// diagonal, and row y_right to the right edge. For p = 0.10 that is row 431 from 150 to 247,
// column 247 up to row 341, and row 341 on to 488.
TEST(ProbnetPaper, MarkPathsRunFromTheLinearScaleOverCurveAndDiagonal) {
    struct Mark {
        const char* p;
        int y_left, x_curve, y_right;
        bool labelled_left;
    };
    // y_left is 479 less the rounded p * 479: 0.10 gives 479 - 48 = 431. Marks p and 1 - p mirror
    // each other about column 319, so their x_curve values add up to 638, as 247 + 391 do.
    const Mark marks[] = {
        {"0.10", 431, 247, 341, true},  {"0.20", 383, 271, 307, true},  {"0.30", 335, 289, 282, true},
        {"0.40", 287, 305, 259, true},  {"0.50", 239, 319, 239, true},  {"0.60", 192, 333, 220, true},
        {"0.70", 144, 349, 197, true},  {"0.80", 96, 367, 172, true},   {"0.90", 48, 391, 138, true},
        {"0.02", 469, 203, 403, false}, {"0.04", 460, 220, 379, false}, {"0.06", 450, 231, 364, false},
        {"0.08", 441, 240, 351, false}, {"0.92", 38, 398, 128, false},  {"0.94", 29, 407, 115, false},
        {"0.96", 19, 418, 100, false},  {"0.98", 10, 435, 76, false},
    };
    const RgbImage& image = Paper("vga");
    for (const Mark& m : marks) {
        SCOPED_TRACE(std::string("p = ") + m.p);
        EXPECT_TRUE(RowLit(image, m.y_left, kLeft, m.x_curve)) << "across to the curve";
        // This leg runs up for p below 0.50 and down above it; ColumnLit takes its ends in either
        // order. At 0.50 both rows are 239 and the leg is one pixel.
        EXPECT_TRUE(ColumnLit(image, m.x_curve, m.y_left, m.y_right)) << "to the diagonal";
        EXPECT_TRUE(RowLit(image, m.y_right, m.x_curve, kRight)) << "across to the right edge";
        EXPECT_TRUE(RowDark(image, m.y_right, kRight + 1, kRight + 9)) << "the path ends at the right edge";
        EXPECT_TRUE(RowDark(image, m.y_left, kLeft - 9, kLeft - 1)) << "nothing between label and left edge";

        const std::string right_label = Box(image, kRight + 10, m.y_right - 5, 40, 8);
        EXPECT_NE(right_label.find('#'), std::string::npos) << "a label right of the right edge";
        const std::string left_label = Box(image, kLeft - 50, m.y_left - 5, 40, 8);
        // Both boxes sit at the same offset from their own row, so equal strings mean equal glyphs
        // at equal height.
        if (m.labelled_left)
            EXPECT_EQ(left_label, right_label) << "the same label on both edges";
        else
            EXPECT_EQ(left_label.find('#'), std::string::npos) << "no label on the left edge";
        EXPECT_EQ(Box(image, kRight + 10, m.y_right - 5, 8, 8).find('#'), std::string::npos)
            << "the label begins with a blank";
    }
}

TEST(ProbnetPaper, CurveIsDrawnThickFromTheLeftEdge) {
    const RgbImage& image = Paper("vga");
    EXPECT_TRUE(Lit(image, kLeft, 478)) << "u = -3 starts on the left edge at (150, 478)";
    int lit = 0;
    // No mark path crosses this stretch: the nearest rows are 48 and 96, and the nearest vertical
    // legs stand at 367 and 391. A range reaching 391 would count the 0.90 path too.
    for (int x = 370; x < 390; ++x) // row 60 meets only the curve here
        lit += Lit(image, x, 60);
    EXPECT_EQ(lit, 3) << "a steep part of the curve, three pixels wide";
}

TEST(ProbnetPaper, FrameAndCaptionsFollowTheScreenSize) {
    struct Screen {
        const char* adapter;
        int width, height;
        int left, centre, right; // the field's edges and centre line
        int caption_x, hint_x;   // centres of the vertical texts
    };
    const Screen screens[] = {
        {"vga", 640, 480, 150, 319, 488, 60, 578},
        {"ega", 640, 350, 196, 319, 442, 106, 532},
        {"herc", 720, 348, 237, 359, 481, 147, 571},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.adapter);
        const RgbImage& image = Paper(s.adapter);
        ASSERT_EQ(image.width, s.width);
        ASSERT_EQ(image.height, s.height);
        const int h = s.height - 1;
        EXPECT_TRUE(ColumnLit(image, s.left, 0, h));
        EXPECT_TRUE(ColumnLit(image, s.centre, 0, h));
        EXPECT_TRUE(ColumnLit(image, s.right, 0, h));
        EXPECT_TRUE(RowLit(image, 0, s.left, s.right));
        EXPECT_TRUE(RowLit(image, h, s.left, s.right));
        EXPECT_TRUE(RowDark(image, h, 0, s.left - 1)) << "the field starts at its left edge";
        EXPECT_TRUE(RowDark(image, h, s.right + 1, s.width - 1)) << "and ends at its right edge";

        // The window ends 60 columns short of the field to keep out the mark labels, looked for
        // from 50 columns left of the edge. On VGA it covers columns 0 to 90.
        const Extent caption = LitExtent(image, 0, 0, s.left - 60, h);
        const Extent hint = LitExtent(image, s.right + 60, 0, s.width - 1, h);
        // An empty extent still holds its start values 1 << 30 and -1, whose midpoint means
        // nothing, so the test stops here.
        ASSERT_FALSE(caption.empty());
        ASSERT_FALSE(hint.empty());
        EXPECT_NEAR((caption.left + caption.right) / 2, s.caption_x, 4);
        EXPECT_NEAR((caption.top + caption.bottom) / 2, h / 2, 4);
        EXPECT_GT(caption.bottom - caption.top, caption.right - caption.left) << "the caption runs vertically";
        EXPECT_NEAR((hint.left + hint.right) / 2, s.hint_x, 4);
        EXPECT_NEAR((hint.top + hint.bottom) / 2, h / 2, 4);
        EXPECT_GT(hint.bottom - hint.top, hint.right - hint.left);
    }
}

TEST(ProbnetRun, TitleForFiveAndAHalfSecondsThenAPauseAfterEachPath) {
    const HeadlessResult& run = PaperRun("vga");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.standard_output, "");
    std::string expected = "0 delay 5500\n";
    // Only the pauses move the clock in the log, so the path counted n from 0 pauses at 5500 + 800
    // * n, the last one at 18300.
    for (int path = 0; path < 17; ++path)
        expected += std::to_string(5500 + 800 * path) + " delay 800\n";
    EXPECT_EQ(run.log, expected);
}

TEST(ProbnetRun, EndsOnTheFirstInputLineWhateverItHolds) {
    struct Case {
        const char* keys;
        int exit_code;
        const char* why;
    };
    // Exit code 124 means that the key script ran out while the program still waited for input.
    const Case cases[] = {
        {"{Enter}", 0, "typed before the drawing ends: buffered, read by the final wait"},
        {"Ende 42{Enter}", 0, "the content of the line is ignored"},
        {"{Esc}{F10}{Space}{Enter}", 0, "other keys do not end it before Enter"},
        {"{Esc}{F10}{Space}", 124, "without Enter it keeps waiting"},
        {"", 124, "it waits for a line at all"},
    };
    for (const Case& c : cases) {
        const HeadlessResult run = testsupport::RunInProcess(probnet::Main, c.keys);
        EXPECT_EQ(run.exit_code, c.exit_code) << c.keys << ": " << c.why;
        EXPECT_EQ(run.standard_output, "") << c.keys;
    }
}

} // namespace
