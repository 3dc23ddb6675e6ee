// The window's picture in colour: what it converts again and reports as
// changed (rows, and the columns in them) when pictures follow each other,
// the palette changes, and the text cursor comes and goes.
#include "platform/hosts/windowpaint.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace platform;

// Gives 0xRRGGBB, the form the expected values below are written in: Rgb{0xFF, 0xFF, 0x55} becomes
// 0xFFFF55. The second parameter is the context that Update hands through, here nullptr.
uint32_t Pack(Rgb c, const void*) { return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }

class ColourFrameTest : public ::testing::Test {
protected:
    // The picture points at pixels_ instead of holding a copy, so a test can write a pixel between
    // two updates and the next picture shows it. The palette goes in by value each time.
    Picture Shown(const RowSet& rows) {
        Picture p;
        p.mode = VideoMode::Text;
        p.width = 640;
        p.height = 400;
        p.pixels = pixels_.data();
        p.changed_rows = rows;
        p.palette = palette_;
        return p;
    }
    // The same rows go in twice, as the picture's own changed rows and as the rows to convert.
    RowSet Update(const RowSet& rows, const CursorMark& cursor = {}, bool whole = false) {
        return frame_.Update(Shown(rows), rows, cursor, whole, Pack, nullptr);
    }
    uint32_t At(int x, int y) const { return frame_.row(y)[x]; }

    std::vector<uint8_t> pixels_ = std::vector<uint8_t>(640 * 400, 1);
    std::array<uint8_t, 16> palette_{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    ColourFrame frame_;
};

TEST_F(ColourFrameTest, ReportsOnlyThePixelsThatChanged) {
    EXPECT_EQ(Update(RowSet::All(400)), RowSet::All(400)) << "the first picture is all new";
    EXPECT_EQ(frame_.span(0).left, 0);
    EXPECT_EQ(frame_.span(0).right, 640);
    EXPECT_EQ(At(5, 5), 0x0000AAu) << "blue";

    EXPECT_TRUE(Update(RowSet::All(400)).Empty()) << "rows written with the colours they had";

    // Two separate pixels in one row give a single span, from the leftmost to one past the
    // rightmost: 100 to 301, with the unchanged pixels between them included. Column 639 checks
    // that the right end may reach the full width of 640.
    pixels_[5 * 640 + 100] = 14;
    pixels_[5 * 640 + 300] = 14;
    pixels_[9 * 640 + 639] = 4;
    // Rows 0 to 20 are named but only two differ, so the result has to come from comparing pixels.
    RowSet rows;
    rows.AddRange(0, 20);
    const RowSet changed = Update(rows);
    RowSet expected;
    expected.Add(5);
    expected.Add(9);
    EXPECT_EQ(changed, expected);
    EXPECT_EQ(frame_.span(5).left, 100);
    EXPECT_EQ(frame_.span(5).right, 301);
    EXPECT_EQ(frame_.span(9).left, 639);
    EXPECT_EQ(frame_.span(9).right, 640);
    EXPECT_EQ(At(300, 5), 0xFFFF55u) << "yellow";

    pixels_[300 * 640] = 2;
    EXPECT_TRUE(Update(RowSet{}).Empty()) << "a row the picture does not name is not looked at";
}

TEST_F(ColourFrameTest, AnotherPaletteConvertsEverything) {
    Update(RowSet::All(400));
    // No row is named in the next update; the changed palette entry alone must convert all 400
    // rows.
    palette_[1] = 4;
    EXPECT_EQ(Update(RowSet{}), RowSet::All(400));
    EXPECT_EQ(At(0, 0), 0xAA0000u) << "index 1 shows red now";
}

TEST_F(ColourFrameTest, TheCursorIsDrawnIntoItsCellsTwoBottomRows) {
    Update(RowSet::All(400));
    // Cell positions count from 1 and a cell is 8 by 16 pixels: column 3 starts at (3 - 1) * 8 =
    // 16.
    const CursorMark cursor{true, 3, 2, Rgb{0xAA, 0xAA, 0xAA}};
    const RowSet on = Update(RowSet{}, cursor);
    RowSet rows;
    rows.AddRange(30, 31); // row 2: pixel rows 16..31
    EXPECT_EQ(on, rows);
    EXPECT_EQ(frame_.span(30).left, 16) << "column 3: pixels 16..23";
    EXPECT_EQ(frame_.span(30).right, 24);
    EXPECT_EQ(At(16, 31), 0xAAAAAAu);
    EXPECT_EQ(At(24, 31), 0x0000AAu);
    EXPECT_EQ(At(16, 29), 0x0000AAu);

    EXPECT_TRUE(Update(RowSet{}, cursor).Empty()) << "the same cursor again";
    // The write alone changes nothing in the frame; the row has to be named in an update first.
    pixels_[30 * 640 + 18] = 4; // under the cursor
    EXPECT_EQ(At(18, 30), 0xAAAAAAu);
    Update(rows, cursor);
    EXPECT_EQ(At(18, 30), 0xAAAAAAu) << "the cursor stays over a change below it";

    // Again no row is named: the frame itself must remember where the cursor stood and convert
    // those two rows from the current pixels, so column 18 shows the red written meanwhile.
    EXPECT_EQ(Update(RowSet{}, CursorMark{}), rows) << "the cursor blinks off";
    EXPECT_EQ(At(16, 31), 0x0000AAu);
    EXPECT_EQ(At(18, 30), 0xAA0000u) << "the picture under it comes back as it is now";
}

} // namespace
