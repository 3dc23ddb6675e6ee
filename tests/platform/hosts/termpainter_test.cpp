// The terminal painter: which view a terminal size gets, where a 24-row view
// stands, the notice and the redraw after it, the colours and the kept screen.
// The bytes are read back through a terminal model, so that the tests say
// what the terminal shows rather than which bytes draw it.
#include "platform/hosts/termpainter.h"

#include "tests/support/terminal_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform;
using ModelTerminal = testsupport::TerminalModel;

// A text screen whose row N starts with "rowN" (rows 1 to 25).
TextCells NumberedRows() {
    // The cells not written below keep the default of Cell, which the painter shows as blanks in
    // light grey on black.
    TextCells cells{};
    for (int row = 1; row <= kTextRows; ++row) {
        const std::string label = "row" + std::to_string(row);
        // Rows count from 1 but the cells lie in one array from 0, row after row, so row N starts
        // at (N - 1) * kTextColumns.
        for (size_t i = 0; i < label.size(); ++i)
            cells[static_cast<size_t>((row - 1) * kTextColumns) + i].ch = static_cast<uint8_t>(label[i]);
    }
    return cells;
}

// The label before the first blank. Where there is no blank, find gives npos and substr returns
// the whole text, which matters because the model's rows end at their last character.
std::string Start(const std::string& row_text) { return row_text.substr(0, row_text.find(' ')); }

TEST(TerminalPainter, ViewOfASize) {
    struct Case {
        TerminalSize size;
        TerminalView view;
    };
    // 80 columns are needed in every view, so 79x25 is too small despite its 25 rows. Of the rows,
    // 25 show everything and 23 is the fewest for the short view. A size of 0x0 is treated as
    // large enough.
    const Case cases[] = {
        {{80, 25}, TerminalView::Whole}, {{132, 50}, TerminalView::Whole},   {{0, 0}, TerminalView::Whole},
        {{80, 24}, TerminalView::Short}, {{100, 24}, TerminalView::Short},   {{79, 25}, TerminalView::TooSmall},
        {{80, 23}, TerminalView::Short}, {{80, 22}, TerminalView::TooSmall}, {{40, 10}, TerminalView::TooSmall},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ViewFor(c.size), c.view) << c.size.columns << "x" << c.size.rows;
}

TEST(TerminalPainter, TheShortViewFollowsTheCursor) {
    // top is the text row shown in the first line of the view and counts from 1. With 24 rows it
    // is 1 or 2, with 23 rows 1 to 3.
    struct Case {
        int top;
        int rows;
        int cursor_row;
        bool first_written, last_written;
        int new_top;
        const char* why;
    };
    // The cursor must stay inside the view and comes first. From top 1 with 23 rows, cursor row 25
    // needs top 25 - 23 + 1 = 3. Writing at one end pulls the view there only as far as the cursor
    // allows: the last row would want top 3, but a cursor on row 2 holds it at 2. Otherwise the
    // view moves no further than it must.
    const Case cases[] = {
        {1, 24, 25, false, false, 2, "the cursor on the last row"},
        {2, 24, 1, false, false, 1, "the cursor on the first row"},
        {1, 24, 12, false, true, 2, "the last row just written"},
        {2, 24, 12, true, false, 1, "the first row just written"},
        {2, 24, 12, true, true, 2, "both written: the view stays"},
        {1, 24, 12, false, false, 1, "nothing at the ends: the view stays"},
        {2, 24, 24, false, false, 2, "nothing at the ends: the view stays"},
        {1, 23, 25, false, false, 3, "23 rows: the cursor on the last row"},
        {1, 23, 24, false, false, 2, "23 rows: the cursor just below the view"},
        {3, 23, 2, false, false, 2, "23 rows: the cursor just above the view"},
        {1, 23, 12, false, true, 3, "23 rows: the last row just written"},
        {1, 23, 2, false, true, 2, "23 rows: the last row written, as far as the cursor allows"},
        {3, 23, 12, true, false, 1, "23 rows: the first row just written"},
        {2, 23, 12, false, false, 2, "23 rows: nothing at the ends: the view stays"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowsViewTop(c.top, c.rows, c.cursor_row, c.first_written, c.last_written), c.new_top) << c.why;
}

TEST(TerminalPainter, TwentyFourRowsShowTheCursorRow) {
    // One painter serves all three paints, because the top of the view and what the terminal
    // already shows carry over from one to the next.
    TerminalPainter painter(TerminalCodeset::Utf8, ColourDepth::Palette16);
    ModelTerminal terminal(80, 24);
    const TextCells cells = NumberedRows();

    // The cursor is given as column, row and visible, both positions counted from 1.
    terminal.Feed(painter.Paint(cells, {5, 3, true}, {80, 24}));
    EXPECT_EQ(painter.view(), TerminalView::Short);
    EXPECT_EQ(Start(terminal.Row(1)), "row1");
    EXPECT_EQ(Start(terminal.Row(24)), "row24");
    EXPECT_EQ(terminal.cursor_row(), 3);
    EXPECT_EQ(terminal.cursor_column(), 5);

    // The cursor goes to the last row: the view moves down one row.
    terminal.Feed(painter.Paint(cells, {1, 25, true}, {80, 24}));
    EXPECT_EQ(Start(terminal.Row(1)), "row2");
    EXPECT_EQ(Start(terminal.Row(24)), "row25");
    EXPECT_EQ(terminal.cursor_row(), 24);

    // Back up into the middle: the view stays where it is.
    terminal.Feed(painter.Paint(cells, {1, 10, true}, {80, 24}));
    EXPECT_EQ(Start(terminal.Row(1)), "row2");
    EXPECT_EQ(terminal.cursor_row(), 9);
}

TEST(TerminalPainter, TooSmallShowsANoticeThenTheScreenAgain) {
    TerminalPainter painter(TerminalCodeset::Utf8, ColourDepth::Palette16);
    const TextCells cells = NumberedRows();
    // Two models stand for the one terminal at its two sizes, while the painter stays the same and
    // has to notice the change of size itself.
    ModelTerminal big(80, 25);
    big.Feed(painter.Paint(cells, {1, 1, true}, {80, 25}));

    ModelTerminal small(40, 10);
    // The bytes are kept apart from Feed so that this paint can be told from the repeated one
    // below, which must send nothing.
    const std::string notice = painter.Paint(cells, {1, 1, true}, {40, 10});
    small.Feed(notice);
    EXPECT_EQ(painter.view(), TerminalView::TooSmall);
    EXPECT_FALSE(small.cursor_visible());
    const std::string text = small.Text();
    // The notice names both the size found and the smallest one that works, 80×23, the limit that
    // ViewFor draws.
    EXPECT_NE(text.find("40×10"), std::string::npos) << text;
    EXPECT_NE(text.find("mindestens"), std::string::npos) << text;
    EXPECT_NE(text.find("80×23"), std::string::npos) << text;
    EXPECT_EQ(painter.Paint(cells, {1, 1, true}, {40, 10}), "") << "the notice stands; nothing more is sent";

    // Large enough again: everything is drawn anew.
    big.Feed(painter.Paint(cells, {7, 25, true}, {80, 25}));
    EXPECT_EQ(painter.view(), TerminalView::Whole);
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(Start(big.Row(row)), "row" + std::to_string(row));
    // The notice hid the cursor, so the full redraw must also place it and show it again.
    EXPECT_EQ(big.cursor_row(), 25);
    EXPECT_TRUE(big.cursor_visible());
}

TEST(TerminalPainter, OnlyChangedCellsAreSentUntilInvalidated) {
    TerminalPainter painter(TerminalCodeset::Utf8, ColourDepth::Palette16);
    TextCells cells = NumberedRows();
    ModelTerminal terminal(80, 25);
    terminal.Feed(painter.Paint(cells, {1, 1, true}, {80, 25}));
    // Index 5 is column 6 of the first row, one blank after the label "row1".
    cells[5].ch = 'X';
    const std::string change = painter.Paint(cells, {1, 1, true}, {80, 25});
    // Every row has a label starting with "row", so its absence from the bytes shows that no label
    // was sent again, not even the one in the changed row.
    EXPECT_EQ(change.find("row"), std::string::npos) << "unchanged rows are not sent again";
    terminal.Feed(change);
    EXPECT_EQ(terminal.Row(1).substr(0, 6), "row1 X");
    // Makes the painter forget what the terminal shows; the cells are the same, yet the next paint
    // sends them all.
    painter.Invalidate();
    terminal.Feed(painter.Paint(cells, {1, 1, true}, {80, 25}));
    // One clear for the first paint and one after Invalidate; the paint of the single change in
    // between must not clear.
    EXPECT_EQ(terminal.clears(), 2);
    EXPECT_EQ(Start(terminal.Row(25)), "row25");
}

TEST(TerminalPainter, ColoursAndTheAreaBeyondTheScreen) {
    TextCells cells{};
    // 0x1F is foreground 15 on background 1. The cells after it keep the default attribute and
    // serve as the light grey on black case.
    cells[0] = Cell{'A', 0x1F}; // white on blue
    struct Case {
        ColourDepth depth;
        const char* cell_sgr;
        const char* grey_sgr; // light grey on black
        const char* clear_sgr;
    };
    // The 16 colour codes order the colours differently from the attribute: blue is 1 there but 4
    // here, hence 44, and bright white is 97. In the 256 colours the cube starts at 16, so white
    // is 16 + 5 * 36 + 5 * 6 + 5 = 231 and the blue is 16 + 3 = 19; the grey comes from the ramp
    // after the cube. True colour sends the red, green and blue values unchanged.
    const Case cases[] = {
        {ColourDepth::Palette16, "0;97;44", "0;37;40", "0;40"},
        // The cube's and the ramp's nearest: #FFFFFF, #0000AF, #A8A8A8, #000000.
        {ColourDepth::Palette256, "0;38;5;231;48;5;19", "0;38;5;248;48;5;16", "0;48;5;16"},
        {ColourDepth::TrueColour, "0;38;2;255;255;255;48;2;0;0;170", "0;38;2;170;170;170;48;2;0;0;0", "0;48;2;0;0;0"},
    };
    for (const Case& c : cases) {
        // A new painter and terminal for each depth, since a painter that had already drawn these
        // cells would not send them again.
        TerminalPainter painter(TerminalCodeset::Utf8, c.depth);
        ModelTerminal terminal(100, 30);
        terminal.Feed(painter.Paint(cells, {1, 1, true}, {100, 30}));
        EXPECT_EQ(terminal.SgrAt(1, 1), c.cell_sgr);
        EXPECT_EQ(terminal.SgrAt(2, 1), c.grey_sgr);
        EXPECT_EQ(terminal.SgrAt(90, 28), c.clear_sgr) << "beyond 80x25: cleared in black";
    }
}

// Where the cursor is drawn as a reverse cell, the cell it leaves is drawn
// plain again and the terminal's own cursor stays hidden.
TEST(TerminalPainter, DrawnCursorFollowsTheCursor) {
    TerminalPainter painter(TerminalCodeset::Utf8, ColourDepth::Palette16, CursorForm::Drawn);
    ModelTerminal terminal(80, 25);
    const TextCells cells = NumberedRows();
    terminal.Feed(painter.Paint(cells, {5, 3, true}, {80, 25}));
    // The 7 at the end is reverse video, added to the cell's own colours. The cell to its left
    // must not carry it, so it has to be switched off again after the cursor cell.
    EXPECT_EQ(terminal.SgrAt(5, 3), "0;37;40;7");
    EXPECT_EQ(terminal.SgrAt(4, 3), "0;37;40");
    EXPECT_FALSE(terminal.cursor_visible());
    // No character changes between these paints, only the cursor, and still two cells must be
    // sent: the one it leaves and the one it enters.
    terminal.Feed(painter.Paint(cells, {6, 3, true}, {80, 25}));
    EXPECT_EQ(terminal.SgrAt(5, 3), "0;37;40");
    EXPECT_EQ(terminal.SgrAt(6, 3), "0;37;40;7");
    EXPECT_EQ(terminal.Row(3), "row3") << "the cells keep their characters";
    EXPECT_EQ(terminal.cursor_column(), 6) << "the terminal's cursor stands there too";
    // The position stays the same and only the visible flag drops, which alone must draw the cell
    // plain again.
    terminal.Feed(painter.Paint(cells, {6, 3, false}, {80, 25}));
    EXPECT_EQ(terminal.SgrAt(6, 3), "0;37;40") << "a hidden cursor is not drawn";
    EXPECT_FALSE(terminal.cursor_visible());
}

TEST(TerminalPainter, KeptScreenInLatin1) {
    TextCells cells{};
    // In the screen's character set 0x84 is ä and 0xB3 a vertical line. Latin-1 has ä at 0xE4 but
    // no line, so the line is sent as an x inside a switch to the terminal's line drawing set and
    // back.
    const std::string row1 = "N\x84herung \xB3 x";
    for (size_t i = 0; i < row1.size(); ++i)
        cells[i].ch = static_cast<uint8_t>(row1[i]);
    // The text takes 12 cells, so 80 - 12 = 68 blanks fill the row. The colours are reset before
    // the line break, and with the cursor on row 2 only the row above it is printed.
    TerminalPainter painter(TerminalCodeset::Latin1, ColourDepth::Palette16);
    // All 80 cells of the row, so that it is black to its end on a light terminal too.
    EXPECT_EQ(painter.KeptScreen(cells, {1, 2, true}),
              "\x1b[0;37;40mN\xE4herung \x1b(0x\x1b(B x" + std::string(68, ' ') + "\x1b[0m\r\n");
}

} // namespace
