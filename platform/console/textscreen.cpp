// Cells, cursor movement, wrapping and scrolling of the text screen.
#include "platform/console/textscreen.h"

#include <algorithm>

namespace platform {

// Keeps the cells, cursor and change counters in step. Write stores a character, then advances the
// cursor, and a line feed on the last row goes through ScrollUp. Code that changes cells
// afterwards calls RowsChanged, while cursor moves alone leave the version as it was.
TextScreen::TextScreen() { cells_.fill(Cell{}); }

void TextScreen::Set(int column, int row, Cell cell) {
    cells_[Index(column, row)] = cell;
    RowsChanged(row, row);
}

void TextScreen::RowsChanged(int first, int last) {
    // All rows of one change share the new version.
    ++version_;
    for (int row = first; row <= last; ++row)
        row_versions_[row - 1] = version_;
}

void TextScreen::MoveCursor(int column, int row) {
    if (column < 1 || column > kTextColumns || row < 1 || row > kTextRows)
        return;
    cursor_column_ = column;
    cursor_row_ = row;
}

void TextScreen::LineFeed() {
    if (cursor_row_ == kTextRows)
        ScrollUp();
    else
        ++cursor_row_;
}

void TextScreen::Write(uint8_t byte) {
    switch (byte) {
    case '\r': cursor_column_ = 1; return;
    case '\n': LineFeed(); return;
    case '\b':
        if (cursor_column_ > 1)
            --cursor_column_;
        return;
    default: break;
    }
    cells_[Index(cursor_column_, cursor_row_)] = Cell{byte, attribute_};
    RowsChanged(cursor_row_, cursor_row_);
    // The wrap comes at once, so a character written at column 80 of row 25 scrolls the screen.
    if (cursor_column_ < kTextColumns) {
        ++cursor_column_;
        return;
    }
    cursor_column_ = 1;
    LineFeed();
}

void TextScreen::Clear() {
    cells_.fill(Cell{' ', attribute_});
    cursor_column_ = 1;
    cursor_row_ = 1;
    RowsChanged(1, kTextRows);
}

void TextScreen::ClearToEndOfLine() {
    auto first = cells_.begin() + Index(cursor_column_, cursor_row_);
    std::fill(first, cells_.begin() + Index(1, cursor_row_) + kTextColumns, Cell{' ', attribute_});
    RowsChanged(cursor_row_, cursor_row_);
}

void TextScreen::ScrollUp() {
    // Copying forwards is right for this overlap, as the destination lies before the source.
    std::copy(cells_.begin() + kTextColumns, cells_.end(), cells_.begin());
    std::fill(cells_.end() - kTextColumns, cells_.end(), Cell{' ', attribute_});
    RowsChanged(1, kTextRows);
    // TextConsole subtracts these counts to find where an echo began after scrolling.
    ++scrolls_;
}

} // namespace platform
