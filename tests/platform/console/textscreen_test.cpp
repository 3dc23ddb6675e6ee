// The text screen: wrapping, scrolling, control characters and blanking.
#include "platform/console/textdump.h"
#include "platform/console/textscreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using platform::Cell;
using platform::TextScreen;

// Drives the text screen through its cursor, attribute and Write, then reads back cells, cursor
// position and the UTF-8 dump. WriteText sends a string byte by byte as CP437 codes, and RowText
// collects a row as the same raw codes, so both work without any conversion. Positions count from
// 1, with 80 columns and 25 rows. Blanked cells take the attribute set at that time, which is why
// several tests change it just before they clear or scroll.
void WriteText(TextScreen& screen, std::string_view text) {
    for (char c : text)
        screen.Write(static_cast<uint8_t>(c));
}

std::string RowText(const TextScreen& screen, int row) {
    std::string s;
    for (int c = 1; c <= 80; ++c)
        s += static_cast<char>(screen.At(c, row).ch);
    return s;
}

TEST(TextScreen, StartsBlankInLightGreyWithTheCursorHome) {
    TextScreen screen;
    EXPECT_EQ(screen.At(80, 25), (Cell{' ', 0x07}));
    EXPECT_EQ(screen.cursor_column(), 1);
    EXPECT_EQ(screen.cursor_row(), 1);
}

TEST(TextScreen, WritingPastTheLastColumnWrapsToTheNextRow) {
    TextScreen screen;
    screen.MoveCursor(79, 3);
    // Starting at column 79, a and b fill the row, and c goes to column 1 of row 4, leaving the
    // cursor in column 2.
    WriteText(screen, "abc");
    EXPECT_EQ(screen.At(79, 3).ch, 'a');
    EXPECT_EQ(screen.At(80, 3).ch, 'b');
    EXPECT_EQ(screen.At(1, 4).ch, 'c');
    EXPECT_EQ(screen.cursor_column(), 2);
    EXPECT_EQ(screen.cursor_row(), 4);
}

TEST(TextScreen, FillingTheLastCellScrollsAtOnce) {
    // A full-screen text writes row 25 without a line end and only 79 characters
    // for this reason: the 80th character of row 25 scrolls the screen.
    TextScreen screen;
    WriteText(screen, "top");
    screen.MoveCursor(80, 25);
    screen.SetAttribute(0x1E);
    WriteText(screen, "Z");
    EXPECT_EQ(screen.At(1, 1).ch, ' ') << "row 1 scrolled away";
    // Z was written at row 25 and moved up with the scroll that it caused, keeping its attribute.
    EXPECT_EQ(screen.At(80, 24), (Cell{'Z', 0x1E}));
    EXPECT_EQ(screen.At(1, 25), (Cell{' ', 0x1E})) << "new row blanked with the current attribute";
    EXPECT_EQ(screen.cursor_column(), 1);
    EXPECT_EQ(screen.cursor_row(), 25);
}

TEST(TextScreen, LineFeedOnTheLastRowScrollsAndKeepsTheColumn) {
    TextScreen screen;
    WriteText(screen, "first\r\n");
    screen.MoveCursor(5, 25);
    // The cursor is already on row 25, so the text moves up instead, and "first" leaves row 1.
    WriteText(screen, "\n");
    EXPECT_EQ(screen.cursor_column(), 5);
    EXPECT_EQ(screen.cursor_row(), 25);
    EXPECT_EQ(RowText(screen, 1).substr(0, 5), "     ");
}

TEST(TextScreen, ControlCharactersMoveTheCursorOthersShowTheirGlyph) {
    struct Case {
        const char* text;
        int column, row;
        const char* row1; // first characters of row 1 afterwards
        const char* why;
    };
    // In "ab\bX" the cursor is at column 3 after ab, BS takes it to 2, and X replaces the b and
    // leaves it at 3. In "a\nb" the line feed keeps column 2, so b is written there in row 2 and
    // the cursor ends at column 3.
    const Case cases[] = {
        {"ab\rX", 2, 1, "Xb", "CR returns to column 1 without erasing"},
        {"ab\bX", 3, 1, "aX", "BS steps back one column, no erase"},
        {"\bX", 2, 1, "X ", "BS stops at column 1"},
        {"a\nb", 3, 2, "a ", "LF goes down and keeps the column"},
        {"\x01\x1b", 3, 1, "\x01\x1b", "other control codes are glyphs"},
    };
    for (const Case& c : cases) {
        TextScreen screen;
        WriteText(screen, c.text);
        EXPECT_EQ(screen.cursor_column(), c.column) << c.why;
        EXPECT_EQ(screen.cursor_row(), c.row) << c.why;
        // Compares as many characters as the case lists, so the blanks up to column 80 need not be
        // spelled out.
        EXPECT_EQ(RowText(screen, 1).substr(0, std::string(c.row1).size()), c.row1) << c.why;
    }
}

TEST(TextScreen, ClearToEndOfLineBlanksFromTheCursorOnly) {
    TextScreen screen;
    // Exactly 80 characters fill row 1 and wrap the cursor, so "next" starts at column 1 of row 2
    // without a line end.
    WriteText(screen, std::string(80, 'x'));
    WriteText(screen, "next");
    screen.MoveCursor(15, 1);
    screen.SetAttribute(0x70);
    screen.ClearToEndOfLine();
    EXPECT_EQ(screen.At(14, 1), (Cell{'x', 0x07}));
    EXPECT_EQ(screen.At(15, 1), (Cell{' ', 0x70}));
    EXPECT_EQ(screen.At(80, 1), (Cell{' ', 0x70}));
    EXPECT_EQ(screen.At(1, 2).ch, 'n') << "the next row is untouched";
    EXPECT_EQ(screen.cursor_column(), 15);
}

TEST(TextScreen, CursorPositionsOutsideTheScreenAreIgnored) {
    TextScreen screen;
    screen.MoveCursor(10, 5);
    // Each limit is broken alone first, with the other coordinate valid, so a check missing for
    // one side shows up. The first entry names std::pair so that the type of the braced ones after
    // it is known.
    for (auto [c, r] : {std::pair{0, 5}, {81, 5}, {10, 0}, {10, 26}, {-1, -1}})
        screen.MoveCursor(c, r);
    EXPECT_EQ(screen.cursor_column(), 10);
    EXPECT_EQ(screen.cursor_row(), 5);
    // The far corner is still a valid position; refusing it would be a limit off by one.
    screen.MoveCursor(80, 25);
    EXPECT_EQ(screen.cursor_column(), 80);
}

TEST(TextScreen, ClearBlanksWithTheCurrentAttributeAndHomesTheCursor) {
    TextScreen screen;
    WriteText(screen, "hello");
    screen.SetAttribute(0x1F);
    screen.Clear();
    EXPECT_EQ(screen.At(1, 1), (Cell{' ', 0x1F}));
    EXPECT_EQ(screen.At(80, 25), (Cell{' ', 0x1F}));
    EXPECT_EQ(screen.cursor_column(), 1);
    EXPECT_EQ(screen.cursor_row(), 1);
}

TEST(TextScreen, DumpIsTwentyFiveRowsOfEightyInUtf8) {
    TextScreen screen;
    WriteText(screen, "Z\x84hler \xC9\xCD\xBB");
    // Written on its own because a NUL inside the literal would end the text there.
    screen.Write(0);
    screen.Write('.');
    const std::string dump = platform::TextScreenToUtf8(screen);
    const std::string first = dump.substr(0, dump.find('\n'));
    // The 19 are bytes: Z, two for ä, four for hler, a space, three for each of the three line
    // glyphs, the blank for NUL and the dot, so 1 + 2 + 4 + 1 + 9 + 1 + 1.
    EXPECT_EQ(first.substr(0, 19), "Zähler ╔═╗ .") << "NUL shows as a blank";
    // The last row ends in a line feed as well, otherwise there would be 24.
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 25);
}

} // namespace
