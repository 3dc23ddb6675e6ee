// sampleval under the headless host, in process: the probability lines, u
// scale and XOR crossings of the panel on a 640x480 screen, and the class
// table's grid on 640x480 and 640x350, checked on a snapshot of the finished
// sheet.
#include "sampleval/sampleval.h"
#include "tests/support/inprocess_run.h"
#include "tests/support/pixels.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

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

// One run per adapter with a snapshot of the finished sheet, kept for all tests.
const HeadlessResult& SheetRun(const std::string& adapter) {
    return testsupport::CachedRunInProcess(sampleval::Main, "{Snap}{Enter}", testsupport::OnAdapter(adapter));
}

// Returns the first of the two pictures the run must have taken. With any other count it throws,
// so front() is never called on an empty list and the failure names the adapter.
const RgbImage& Sheet(const std::string& adapter) {
    const HeadlessResult& run = SheetRun(adapter);
    if (run.images.size() != 2)
        throw std::runtime_error("sampleval on " + adapter + ": no snapshot of the sheet");
    return run.images.front();
}

// The panel on 640x480: Hp = 449, B = 20.
constexpr int kTop = 20, kBottom = 469;
constexpr int kLeft = 339, kRight = 579, kSpacing = 20;
// The u axis is a vertical line at x 289, and its ticks begin five pixels to the left, at 284.
constexpr int kAxis = 289, kTickStart = 284;
const int kURows[] = {40, 108, 176, 245, 313, 381, 449}; // k = -3 .. 3

// Tells whether column x carries one of the panel's vertical lines, x 339, 359 and so on up to
// 579. The dotted rows are checked only between them.
bool IsVerticalLine(int x) { return x >= kLeft && x <= kRight && (x - kLeft) % kSpacing == 0; }

// Each solid row must span the panel exactly. The left label of a row is then compared, pixel for
// pixel, with the right label of the mirrored row: i = 0 takes the left label at row 468 and the
// right one at row 21. The middle row 244 is its own mirror.
TEST(SamplevalPanel, LabelledProbabilityLinesWithComplementaryLabels) {
    // Rows of the marks 0.0005 .. 0.9995; row i is labelled on the right as row 20 - i on the left.
    const int rows[] = {468, 455, 420, 403, 356, 332, 302, 280, 262, 244, 227, 209, 187, 157, 133, 86, 69, 34, 21};
    const RgbImage& image = Sheet("vga");
    const int count = int(std::size(rows));
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE("row " + std::to_string(rows[i]));
        EXPECT_TRUE(RowLit(image, rows[i], kLeft, kRight));
        // Columns 580 to 585 must stay dark; the box of the right label begins just after them, at
        // 586.
        EXPECT_TRUE(RowDark(image, rows[i], kRight + 1, kRight + 6)) << "the line ends at the right edge";
        const std::string left = Box(image, kLeft - 40, rows[i] - 5, 40, 8);
        const std::string right = Box(image, kRight + 7, rows[count - 1 - i] - 5, 40, 8);
        EXPECT_NE(left.find('#'), std::string::npos);
        EXPECT_EQ(left, right) << "the same percentage on the left and, for 1 - p, on the right";
    }
}

// Counts the lit pixels of each dotted row between the vertical lines and requires a share of 40
// to 60 percent, which tells a dotted line from a solid or a missing one.
TEST(SamplevalPanel, DottedProbabilityLinesWithoutLabels) {
    const int rows[] = {440, 431, 425, 384, 372, 364, 125, 117, 105, 64, 58, 49};
    const RgbImage& image = Sheet("vga");
    for (int y : rows) {
        SCOPED_TRACE("row " + std::to_string(y));
        int lit = 0, gaps = 0;
        for (int x = kLeft + 1; x < kRight; ++x) {
            if (IsVerticalLine(x))
                continue;
            // Counts every column that is not a vertical line, lit or dark. That makes 239 inner
            // columns less 11 lines, 228, so between 92 and 136 of them must be lit.
            ++gaps;
            lit += Lit(image, x, y);
            EXPECT_FALSE(Lit(image, x, y - 1) || Lit(image, x, y + 1)) << "one row only, at x " << x;
        }
        EXPECT_GE(lit * 10, gaps * 4) << "dotted: about half the pixels lit";
        EXPECT_LE(lit * 10, gaps * 6);
    }
}

TEST(SamplevalPanel, VerticalLinesAndUScale) {
    const RgbImage& image = Sheet("vga");
    for (int x = kLeft; x <= kRight; x += kSpacing) {
        SCOPED_TRACE("vertical line at x " + std::to_string(x));
        int from = kTop;
        // The column is checked in pieces that leave out each u row: 20 to 39, 41 to 107, and so
        // on, with 450 to 469 after the loop. Whether a crossing itself is lit depends on the
        // dashes, which the XOR test below looks at.
        for (int u_row : kURows) { // the dashed u lines may switch crossings off
            EXPECT_TRUE(ColumnLit(image, x, from, u_row - 1));
            from = u_row + 1;
        }
        EXPECT_TRUE(ColumnLit(image, x, from, kBottom));
        EXPECT_FALSE(Lit(image, x, kTop - 1));
        EXPECT_FALSE(Lit(image, x, kBottom + 1));
    }
    // x 599 is where a fourteenth line would stand. Row 200 falls between the right labels at rows
    // 187 and 209, so their text cannot light this pixel.
    EXPECT_FALSE(Lit(image, kRight + kSpacing, 200)) << "thirteen lines, no more";

    // The write mode stays XOR from the first dashed line on, so every later tick
    // switches the axis pixel it meets off.
    int from = kTop;
    // Starts at k = -2 because the tick for k = -3 leaves its axis pixel lit: the first piece runs
    // from 20 to 107, straight through row 40. The later pieces stop short of each tick row.
    for (int k = -2; k <= 3; ++k) {
        EXPECT_TRUE(ColumnLit(image, kAxis, from, kURows[k + 3] - 1)) << "the u axis";
        from = kURows[k + 3] + 1;
    }
    EXPECT_TRUE(ColumnLit(image, kAxis, from, kBottom)) << "the u axis";
    EXPECT_TRUE(RowLit(image, 244, kAxis - 5, kAxis)) << "the centre tick, Hp div 2 + 20";
    for (int k = -3; k <= 3; ++k) {
        const int y = kURows[k + 3];
        SCOPED_TRACE("u tick for k = " + std::to_string(k));
        EXPECT_TRUE(RowLit(image, y, kTickStart, kAxis - 1));
        EXPECT_EQ(Lit(image, kAxis, y), k == -3) << "only the first tick is drawn in copy mode";
        EXPECT_TRUE(RowDark(image, y, kAxis + 1, kAxis + 2)) << "the dashed line starts right of the axis";
        // The label box is two character cells of 8 pixels, the left one for the sign. Any lit
        // pixel there counts as a minus, which must appear for k = 1 to 3 and be missing for k =
        // -3 to 0.
        const std::string label = Box(image, kTickStart - 20, y - 5, 16, 8);
        const bool minus = Box(image, kTickStart - 20, y - 5, 8, 8).find('#') != std::string::npos;
        EXPECT_NE(label.find('#'), std::string::npos);
        EXPECT_EQ(minus, k > 0) << "the label is -k: u = 3 at the top";
    }
    EXPECT_NE(Box(image, kTickStart - 20, 25, 24, 8).find('#'), std::string::npos) << "\" u=\"";
}

// XOR turns a lit pixel off where a dash passes over it and leaves it alone in a gap. The test
// therefore works out from the neighbours of each crossing whether a dash covers it, and expects
// the vertical line's pixel to be the opposite.
TEST(SamplevalPanel, DashedULinesSwitchCrossingsOffByXor) {
    const RgbImage& image = Sheet("vga");
    for (int k = -3; k <= 3; ++k) {
        if (k == 0)
            continue;
        const int y = kURows[k + 3];
        SCOPED_TRACE("u line for k = " + std::to_string(k));
        int switched_off = 0;
        for (int x = kLeft; x < kRight; x += kSpacing) {
            // When just one neighbour is lit, the crossing is at the end of a dash and could be
            // either, so neither check applies.
            const bool dash_on = Lit(image, x - 1, y) && Lit(image, x + 1, y);
            const bool dash_off = !Lit(image, x - 1, y) && !Lit(image, x + 1, y);
            if (dash_on) {
                EXPECT_FALSE(Lit(image, x, y)) << "a dash over the line at x " << x;
                ++switched_off;
            }
            if (dash_off) {
                EXPECT_TRUE(Lit(image, x, y)) << "a gap of the dashes over the line at x " << x;
            }
        }
        EXPECT_GE(switched_off, 1);
        // Between the axis and the panel, columns 292 to 338, no vertical line interferes. Of
        // these 47 pixels at least one must be lit and at least one dark.
        int lit = 0;
        for (int x = kAxis + 3; x < kLeft; ++x)
            lit += Lit(image, x, y);
        EXPECT_GT(lit, 0) << "dashes left of the panel";
        EXPECT_LT(lit, kLeft - kAxis - 3) << "with gaps";
    }
}

TEST(SamplevalPanel, HeadingsAboveThePanel) {
    const RgbImage& image = Sheet("vga");
    // The searched area begins at x 269, so the left heading has to start within 269 to 277. The
    // right heading is searched from x 534 to the screen edge and must end within 632 to 637.
    const Extent left = LitExtent(image, kLeft - 70, 5, 450, 12);
    const Extent right = LitExtent(image, kRight - 2 * kSpacing - 5, 5, 639, 12);
    EXPECT_GE(left.left, kLeft - 70);
    EXPECT_LE(left.left, kLeft - 62);
    EXPECT_GE(right.left, kRight - 2 * kSpacing - 5);
    EXPECT_LE(right.right, 637) << "\"100%*(1-G(u))\" ends at x 637";
    EXPECT_GE(right.right, 632);
}

// What differs between the screens. y_bottom is where the vertical lines end, a little below the
// last row line: on vga that line is at 50 + 15 * 23 = 395 and the verticals reach 399, on ega 260
// and 269.
struct TableLayout {
    const char* adapter;
    int x_end, y_bottom, row_height;
};
const TableLayout kTables[] = {
    {"vga", 239, 399, 23},
    {"ega", 239, 269, 14},
};

TEST(SamplevalTable, RowGridAndColumnDividers) {
    for (const TableLayout& t : kTables) {
        SCOPED_TRACE(t.adapter);
        const RgbImage& image = Sheet(t.adapter);
        EXPECT_TRUE(RowLit(image, 50, 5, t.x_end)) << "top of the grid";
        for (int i = 1; i <= 15; ++i)
            EXPECT_TRUE(RowLit(image, 50 + i * t.row_height, 5, t.x_end)) << "row line " << i;
        // Looks only between the left border at x 5 and the first divider at x 45, since both of
        // those go on below the last row line.
        EXPECT_TRUE(RowDark(image, 50 + 15 * t.row_height + 1, 6, 44)) << "no line below the last row";
        EXPECT_TRUE(ColumnLit(image, 5, 50, t.y_bottom)) << "left border";
        EXPECT_TRUE(ColumnLit(image, t.x_end, 50, t.y_bottom)) << "right border";
        EXPECT_FALSE(Lit(image, 5, 49));
        EXPECT_FALSE(Lit(image, t.x_end, 49));
        struct Divider {
            int x, top;
        };
        // The first divider starts ten rows lower than the others. The pixels just above and below
        // each one must be dark, so a line that is too long fails as well as one that is too
        // short.
        for (const Divider d :
             {Divider{45, 35}, Divider{88, 25}, Divider{138, 25}, Divider{157, 25}, Divider{194, 25}}) {
            EXPECT_TRUE(ColumnLit(image, d.x, d.top, t.y_bottom)) << "divider at x " << d.x;
            EXPECT_FALSE(Lit(image, d.x, d.top - 1)) << "divider at x " << d.x;
            EXPECT_FALSE(Lit(image, d.x, t.y_bottom + 1)) << "divider at x " << d.x;
        }
        // The block of the estimates is placed relative to y_bottom: its dividing line is at row
        // 454 on vga and 324 on ega, and its two column lines end at 469 and 339.
        EXPECT_TRUE(RowLit(image, t.y_bottom + 55, 5, t.x_end)) << "between the two estimates";
        EXPECT_TRUE(ColumnLit(image, 61, t.y_bottom + 30, t.y_bottom + 70)) << "after \" für:  \"";
        EXPECT_TRUE(ColumnLit(image, 157, t.y_bottom + 30, t.y_bottom + 70)) << "after \"  numerisch:\"";
        EXPECT_FALSE(Lit(image, 61, t.y_bottom + 71));
    }
}

// The shape of the first j serves as the pattern for the others, so no font data is needed here.
// The pattern must contain lit pixels, or blank boxes would match each other.
TEST(SamplevalTable, LoweredIndicesAndVerticalInstruction) {
    for (const TableLayout& t : kTables) {
        SCOPED_TRACE(t.adapter);
        const RgbImage& image = Sheet(t.adapter);
        // Every index j of the headings, each where the text before it ended, lowered
        // by 5 or 3. The first one runs into " Mitte " below it: only the top five
        // rows of each are compared.
        struct Index {
            int x, y;
        };
        const std::vector<Index> indices = {{104, 30}, {149, 40}, {168, 28}, {168, 38}, {215, 28}, {218, 38}};
        const std::string j = Box(image, indices[0].x, indices[0].y, 8, 5);
        EXPECT_NE(j.find('#'), std::string::npos);
        for (const Index& index : indices)
            EXPECT_EQ(Box(image, index.x, index.y, 8, 5), j) << "j at (" << index.x << ", " << index.y << ")";

        const int column = t.x_end + 15;
        // The strip covers x 249 to 262. It starts five pixels before the column, so stray pixels
        // to the left show up in text.left, and it ends before the u labels, whose boxes start at
        // 264 on vga.
        const Extent text = LitExtent(image, t.x_end + 10, 0, column + 8, image.height - 1);
        EXPECT_GE(text.left, column);
        EXPECT_LE(text.top, 12) << "the instruction starts at y 10";
        EXPECT_GE(text.top, 10);
        // The 350-row screen cuts the instruction off before its end, so only the taller screen
        // can show where it finishes.
        if (image.height > 463) {
            EXPECT_GE(text.bottom, 455) << "and ends near y 462";
        }
        EXPECT_LE(text.bottom, 462);
        EXPECT_NE(Box(image, t.x_end + 20, 335, 8, 8).find('#'), std::string::npos) << "the j of G_j, below the column";
    }
}

// Reads the exit code and output of the same cached run whose snapshot the other vga tests use.
// The second run has no Enter among its keys and must come back with 124, not 0.
TEST(SamplevalRun, EndsOnEnterAfterTheSheet) {
    const HeadlessResult& run = SheetRun("vga");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.standard_output, "");
    const HeadlessResult waiting = testsupport::RunInProcess(sampleval::Main, "a{Space}b");
    EXPECT_EQ(waiting.exit_code, 124) << "keys without Enter leave it waiting";
}

} // namespace
