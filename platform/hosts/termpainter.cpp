// The terminal's view of the text screen and the bytes that draw it.
#include "platform/hosts/termpainter.h"

#include "platform/console/cp437.h"
#include "platform/graphics/palette.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

// Turns the grid of text cells into escape sequences, sending only what differs from the last
// picture. Paint picks a view from the terminal's size, chooses the first row to show, and then
// either clears and redraws or skips the cells that shown_ already holds. What it remembers
// matches the terminal only if the returned bytes are written completely and in order. KeptScreen
// uses the same colour code but neither reads nor changes that remembered picture. Rows and
// columns count from 1, cell indices from 0.
int Index(int column, int row) { return (row - 1) * kTextColumns + (column - 1); }

std::string MoveTo(int row, int column) { return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H"; }

std::string SizeText(TerminalSize size) { return std::to_string(size.columns) + "×" + std::to_string(size.rows); }

bool RowDiffers(const TextCells& a, const TextCells& b, int row) {
    return !std::equal(a.begin() + Index(1, row), a.begin() + Index(1, row) + kTextColumns, b.begin() + Index(1, row));
}

// PC colour numbers have blue in bit 0 and red in bit 2; ANSI the other way round.
int AnsiColour(int pc) { return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2); }

// The levels of the 256-colour palette's 6x6x6 cube (16..231) and its grey
// ramp (232..255).
constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};
// Index 232 gives level 8 and index 255 gives 8 + 10 * 23 = 238.
constexpr int kGreyLevel0 = 8;
constexpr int kGreyStep = 10;

// Valid for 16..255. In the cube red changes slowest and blue fastest: 208 gives i = 192, so the
// digits 5, 2, 0 and the colour 255, 135, 0.
constexpr Rgb Of256(int index) {
    if (index >= 232) {
        const int level = kGreyLevel0 + kGreyStep * (index - 232);
        return {uint8_t(level), uint8_t(level), uint8_t(level)};
    }
    const int i = index - 16;
    return {uint8_t(kCubeLevels[i / 36]), uint8_t(kCubeLevels[i / 6 % 6]), uint8_t(kCubeLevels[i % 6])};
}

// The square of the distance is enough because results are only compared; its largest value, 3 *
// 255 * 255, fits an int.
constexpr int Distance(Rgb a, Rgb b) {
    const int r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b;
    return r * r + g * g + bl * bl;
}

std::string RgbParameters(const char* select, int pc) {
    const platform::Rgb c = kStandardPalette[static_cast<size_t>(pc)];
    return std::string(select) + ";2;" + std::to_string(c.r) + ";" + std::to_string(c.g) + ";" + std::to_string(c.b);
}

// `text` in lines of at most `width` characters, broken at blanks; a word
// longer than a line is cut.
std::vector<std::string> Wrapped(std::string_view text, int width) {
    std::vector<std::string> lines;
    std::string line;
    int length = 0;
    const auto next_line = [&] {
        lines.push_back(line);
        line.clear();
        length = 0;
    };
    while (!text.empty()) {
        const size_t blank = text.find(' ');
        std::string_view word = text.substr(0, blank);
        text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
        std::vector<std::string_view> characters;
        while (!word.empty()) {
            // Bytes that do not decode count as one character each, so that the loop always moves
            // on.
            const auto ch = DecodeUtf8(word);
            const size_t n = ch && ch->length > 0 ? ch->length : 1;
            characters.push_back(word.substr(0, n));
            word.remove_prefix(n);
        }
        // Two blanks in a row give an empty word, which is dropped.
        if (characters.empty())
            continue;
        // The 1 is the blank before the word: at width 10, a word of 5 after 5 characters would
        // need 11 and starts a new line.
        if (length > 0 && length + 1 + static_cast<int>(characters.size()) > width)
            next_line();
        if (length > 0) {
            line += ' ';
            ++length;
        }
        // Only a word longer than the width meets the break in here: 23 characters at width 10
        // become 10, 10 and 3.
        for (std::string_view ch : characters) {
            if (length == width)
                next_line();
            line += ch;
            ++length;
        }
    }
    if (length > 0)
        next_line();
    return lines;
}

} // namespace

int NearestOf256(int pc) {
    const Rgb colour = kStandardPalette[static_cast<size_t>(pc)];
    int best = 16;
    // The strict comparison keeps the lowest index when two colours are equally near.
    for (int index = 17; index < 256; ++index)
        if (Distance(Of256(index), colour) < Distance(Of256(best), colour))
            best = index;
    return best;
}

// The unknown size is tested first, as 0 columns would otherwise count as too small. 79x50 is
// TooSmall, 80x24 is Short, 200x25 is Whole.
TerminalView ViewFor(TerminalSize size) {
    if (size.columns <= 0 || size.rows <= 0)
        return TerminalView::Whole;
    if (size.columns < kTextColumns || size.rows < kFewestTerminalRows)
        return TerminalView::TooSmall;
    return size.rows < kTextRows ? TerminalView::Short : TerminalView::Whole;
}

// With 23 rows and the cursor on row 24, the top may be 2 or 3: a write to row 25 alone gives 3,
// one to row 1 alone gives 2, and with neither a top of 1 moves to 2.
int RowsViewTop(int top, int rows, int cursor_row, bool first_row_written, bool last_row_written) {
    const int highest = std::clamp(cursor_row - rows + 1, 1, kTextRows - rows + 1); // lowest top with the cursor
    const int lowest = std::clamp(cursor_row, 1, kTextRows - rows + 1);             // highest top with the cursor
    if (last_row_written && !first_row_written)
        return lowest;
    if (first_row_written && !last_row_written)
        return highest;
    return std::clamp(top, highest, lowest);
}

// The 80×23 is spelled out here and in SizeNotice, so both texts must follow a change of
// kFewestTerminalRows.
std::string SizeRefusal(TerminalSize size) {
    return "Das Terminal hat " + SizeText(size) +
           " Zeichen; das Programm braucht mindestens 80×23. "
           "Bitte das Fenster vergrößern und das Programm neu starten.";
}

std::string SizeNotice(TerminalSize size) {
    return "Das Terminal ist zu klein: " + SizeText(size) +
           " Zeichen; das Programm braucht mindestens 80×23. "
           "Sobald das Fenster groß genug ist, geht es weiter.";
}

TerminalPainter::TerminalPainter(TerminalCodeset codeset, ColourDepth depth, CursorForm cursor_form)
    : codeset_(codeset), depth_(depth), cursor_form_(cursor_form) {}

void TerminalPainter::Invalidate() { valid_ = false; }

// The low four bits are the foreground, bits 4 to 6 the background; bit 7 is ignored. The leading
// 0 resets everything, so reverse video from the cell before does not linger. With 16 colours,
// 0x1F gives 97 (90 + 7) and 44 (40 + 4).
std::string TerminalPainter::Sgr(uint8_t attr, bool reverse) const {
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x07;
    const char* end = reverse ? ";7m" : "m";
    if (depth_ == ColourDepth::TrueColour)
        return "\x1b[0;" + RgbParameters("38", fg) + ";" + RgbParameters("48", bg) + end;
    if (depth_ == ColourDepth::Palette256)
        return "\x1b[0;38;5;" + std::to_string(NearestOf256(fg)) + ";48;5;" + std::to_string(NearestOf256(bg)) + end;
    const int fg_code = (fg & 8 ? 90 : 30) + AnsiColour(fg & 7);
    return "\x1b[0;" + std::to_string(fg_code) + ";" + std::to_string(40 + AnsiColour(bg)) + end;
}

// Blanks the whole terminal in black, so that the area beyond 80x25 is as the
// PC's border, not the terminal's own background.
std::string TerminalPainter::Clear() const {
    switch (depth_) {
    case ColourDepth::TrueColour: return "\x1b[0;" + RgbParameters("48", 0) + "m\x1b[2J";
    case ColourDepth::Palette256: return "\x1b[0;48;5;" + std::to_string(NearestOf256(0)) + "m\x1b[2J";
    case ColourDepth::Palette16: break;
    }
    return "\x1b[0;40m\x1b[2J";
}

// Paint comes here only for TooSmall, so both sizes are at least 1. Lines that do not fit below
// each other are left out.
std::string TerminalPainter::Notice(TerminalSize size) const {
    std::string out = "\x1b[0m\x1b[2J\x1b[?25l";
    const std::vector<std::string> lines = Wrapped(SizeNotice(size), size.columns);
    for (int row = 1; row <= static_cast<int>(lines.size()) && row <= size.rows; ++row)
        out += MoveTo(row, 1) + TextForTerminal(lines[static_cast<size_t>(row - 1)], codeset_);
    return out;
}

std::string TerminalPainter::Paint(const TextCells& cells, TextCursor cursor, TerminalSize size) {
    const TerminalView view = ViewFor(size);
    if (view != view_ || size != size_)
        valid_ = false;
    view_ = view;
    size_ = size;
    // Both comparisons must come before last_cells_ is overwritten. In the first Paint there is
    // nothing to compare with, so neither row counts as written.
    const bool first_written = has_last_cells_ && RowDiffers(cells, last_cells_, 1);
    const bool last_written = has_last_cells_ && RowDiffers(cells, last_cells_, kTextRows);
    last_cells_ = cells;
    has_last_cells_ = true;

    if (view == TerminalView::TooSmall) {
        if (valid_)
            return "";
        valid_ = true; // the notice stands until the size changes
        // The notice has reset the attributes, so the next cell must send its style again.
        last_style_ = -1;
        return Notice(size);
    }

    int top = 1;
    int rows = kTextRows;
    if (view == TerminalView::Short) {
        rows = size.rows;
        top = RowsViewTop(top_, rows, std::clamp(cursor.row, 1, kTextRows), first_written, last_written);
    }
    // Another top moves each text row to a different terminal row, so nothing in shown_ can be
    // reused.
    if (top != top_)
        valid_ = false;
    top_ = top;

    // Hidden while cells are sent, so that the cursor is not seen jumping about.
    std::string out = "\x1b[?25l";
    if (!valid_) {
        out += Clear();
        last_style_ = -1;
    }
    const int cursor_row = std::clamp(cursor.row, top, top + rows - 1);
    const int cursor_column = std::clamp(cursor.column, 1, kTextColumns);
    const int drawn_cursor =
        cursor_form_ == CursorForm::Drawn && cursor.visible ? Index(cursor_column, cursor_row) : -1;
    TerminalTextWriter text(codeset_);
    int next_index = -1; // where the terminal cursor stands after the last cell sent
    for (int row = top; row < top + rows; ++row) {
        for (int column = 1; column <= kTextColumns; ++column) {
            const int i = Index(column, row);
            const Cell cell = cells[static_cast<size_t>(i)];
            // True for the cell that gains the drawn cursor and the one that loses it, whose
            // contents may not have changed: moving from index 5 to 6 redraws both.
            const bool cursor_moved_here_or_away = (i == drawn_cursor) != (i == drawn_cursor_);
            if (valid_ && shown_[static_cast<size_t>(i)] == cell && !cursor_moved_here_or_away)
                continue;
            // Neighbouring cells need no positioning, since each glyph moves the terminal's cursor
            // on by one. Rows count from the top of the view here.
            if (i != next_index)
                out += MoveTo(row - top + 1, column);
            // Bit 8 lies above the attribute byte, so a reversed cell never equals a plain one
            // with the same colours.
            const int style = cell.attr | (i == drawn_cursor ? 0x100 : 0);
            if (style != last_style_) {
                out += Sgr(cell.attr, i == drawn_cursor);
                last_style_ = style;
            }
            text.Glyph(out, cell.ch);
            shown_[static_cast<size_t>(i)] = cell;
            // After the last column the terminal's cursor position is uncertain.
            next_index = column == kTextColumns ? -1 : i + 1;
        }
    }
    text.End(out);
    valid_ = true;
    drawn_cursor_ = drawn_cursor;
    // The terminal's cursor stands at the cursor also when it is drawn, for
    // input methods and screen readers.
    out += MoveTo(cursor_row - top + 1, cursor_column);
    if (cursor.visible && cursor_form_ == CursorForm::Terminal)
        out += "\x1b[?25h";
    return out;
}

std::string TerminalPainter::KeptScreen(const TextCells& cells, TextCursor cursor) const {
    // With the cursor in column 1 its row is left out; at column 1 of row 1 the result is empty.
    const int last_row = cursor.column == 1 ? cursor.row - 1 : cursor.row;
    std::string out;
    TerminalTextWriter text(codeset_);
    for (int row = 1; row <= last_row; ++row) {
        // Each row ends with a reset, so the next must send its colours again even if they are the
        // same.
        int attr = -1;
        for (int column = 1; column <= kTextColumns; ++column) {
            const Cell cell = cells[static_cast<size_t>(Index(column, row))];
            if (cell.attr != attr) {
                out += Sgr(cell.attr);
                attr = cell.attr;
            }
            text.Glyph(out, cell.ch);
        }
        text.End(out);
        out += "\x1b[0m\r\n";
    }
    return out;
}

} // namespace platform
