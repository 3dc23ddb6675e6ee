// The 80x25 colour text screen as plain memory: cells of a CP437 character and
// an attribute, the cursor and the current attribute. Writing places characters
// at the cursor; past the last column it wraps to the next row, past the last
// row the screen scrolls up. Hosts read the cells; only the console writes them.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
// Light grey on black: the attribute a program starts with, and NormVideo's.
inline constexpr uint8_t kStartupAttribute = 0x07;

struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = kStartupAttribute; // bits 0-3 foreground, 4-6 background, 7 ignored
    bool operator==(const Cell&) const = default;
};

class TextScreen {
public:
    TextScreen();

    // Cell access; callers guarantee 1 <= column <= 80, 1 <= row <= 25.
    const Cell& At(int column, int row) const { return cells_[Index(column, row)]; }
    void Set(int column, int row, Cell cell);

    int cursor_column() const { return cursor_column_; }
    int cursor_row() const { return cursor_row_; }
    // Moves the cursor; positions outside the screen are ignored.
    void MoveCursor(int column, int row);

    uint8_t attribute() const { return attribute_; }
    void SetAttribute(uint8_t attr) { attribute_ = attr; }

    // Writes one byte at the cursor. CR returns to column 1, LF moves one row down,
    // BS moves one column left (not past column 1); every other byte is shown as
    // its CP437 glyph. The bell (7) is the console's business, not the screen's.
    void Write(uint8_t byte);

    // Blanks the whole screen with the current attribute; cursor to 1,1.
    void Clear();
    // Blanks from the cursor to the end of its row; the cursor stays.
    void ClearToEndOfLine();
    // Moves every row up by one and blanks the last row.
    void ScrollUp();

    // Grows with every change of cells, so that renderers can cache and the
    // machine can skip pictures that show nothing new. Each row keeps the
    // version of its last change: RowChangedSince(row, v) tells whether a cell
    // of `row` changed after version() was v.
    uint64_t version() const { return version_; }
    bool RowChangedSince(int row, uint64_t version) const { return row_versions_[row - 1] > version; }
    // Grows with every scroll, so that a position taken earlier can be followed.
    unsigned scrolls() const { return scrolls_; }

    // The cells row by row, top first.
    const std::array<Cell, kTextColumns * kTextRows>& cells() const { return cells_; }

private:
    static int Index(int column, int row) { return (row - 1) * kTextColumns + (column - 1); }
    void LineFeed();
    // A new version, given to rows first .. last.
    void RowsChanged(int first, int last);

    std::array<Cell, kTextColumns * kTextRows> cells_;
    int cursor_column_ = 1;
    int cursor_row_ = 1;
    uint8_t attribute_ = kStartupAttribute;
    uint64_t version_ = 0;
    std::array<uint64_t, kTextRows> row_versions_{};
    unsigned scrolls_ = 0;
};

} // namespace platform
