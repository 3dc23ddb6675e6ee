// What a terminal shows of the 80x25 text screen, and the bytes that bring it
// there. A terminal of at least 80x25 shows the whole screen; one of 80x24 (the
// size terminal windows open with) or 80x23 (a tmux pane in such a window, its
// status line taken off) shows the rows around the cursor, the view following
// the cursor row; a smaller one shows a notice of the size needed instead, and
// the screen again once it is large enough. Only the cells that changed since
// the last picture are sent. Pure, so that it can be tested without a terminal:
// the terminal host writes the bytes and tells the size.
#pragma once

#include "platform/console/termcharset.h"
#include "platform/console/textscreen.h"

#include <array>
#include <string>

namespace platform {

// Columns and rows; 0 where the terminal does not tell its size.
struct TerminalSize {
    int columns = 0;
    int rows = 0;
    bool operator==(const TerminalSize&) const = default;
};

// The fewest rows a terminal needs to show the screen (in part).
inline constexpr int kFewestTerminalRows = 23;

enum class TerminalView {
    Whole,    // at least 80x25, or a size not known: all 25 rows
    Short,    // 80 columns or more and 23 or 24 rows: the rows around the cursor
    TooSmall, // anything less: a notice instead of the screen
};
TerminalView ViewFor(TerminalSize size);

// The first text row that a view of `rows` rows (fewer than 25) shows, after a
// picture in which the cursor stands on `cursor_row`. The cursor row is always
// in view; where it is in view from more than one top, the end of the screen
// that was just written (row 1 or row 25) comes as far into view as the
// cursor row allows, and otherwise the view stays as near to `top` as it can.
int RowsViewTop(int top, int rows, int cursor_row, bool first_row_written, bool last_row_written);

// The host's texts about the size, in German (UTF-8): the refusal at the start
// and the notice shown while the terminal is too small.
std::string SizeRefusal(TerminalSize size);
std::string SizeNotice(TerminalSize size);

// The 16 colours of the terminal's palette; where the terminal has 256
// colours, the nearest of its colour cube and grey ramp (whose values are the
// same in every such terminal, unlike its first 16); or the PC's exact colours
// where the terminal has 24-bit colour.
enum class ColourDepth { Palette16, Palette256, TrueColour };

// The colour of the 256-colour palette (16..255) nearest to the PC's colour `pc` (0..15).
int NearestOf256(int pc);

using TextCells = std::array<Cell, kTextColumns * kTextRows>;

struct TextCursor {
    int column = 1;
    int row = 1;
    bool visible = true;
};

// The cursor is the terminal's own, or, where the terminal draws its cursor
// in a colour that may vanish on the black cells and cannot be given back
// after the run (rxvt), a cell drawn in reverse video with the terminal's
// cursor hidden.
enum class CursorForm { Terminal, Drawn };

class TerminalPainter {
public:
    TerminalPainter(TerminalCodeset codeset, ColourDepth depth, CursorForm cursor_form = CursorForm::Terminal);

    // The bytes that bring a terminal of `size` from what it shows to `cells`
    // with the cursor: the cells that changed, or the whole view after a
    // change of view or Invalidate, or the notice while the terminal is too small.
    std::string Paint(const TextCells& cells, TextCursor cursor, TerminalSize size);
    // What the terminal shows is not known any more (its size changed): the
    // next Paint clears it and draws everything.
    void Invalidate();
    // The view of the last Paint.
    TerminalView view() const { return view_; }

    // The rows down to the cursor row in their colours, for the normal screen:
    // each row all 80 cells wide, so that it stands as on the PC also where the
    // terminal's own background is light, and ending with the colours reset, so
    // that the shell's prompt follows below in its own colours.
    std::string KeptScreen(const TextCells& cells, TextCursor cursor) const;

private:
    std::string Sgr(uint8_t attr, bool reverse = false) const;
    std::string Clear() const;
    std::string Notice(TerminalSize size) const;

    TerminalCodeset codeset_;
    ColourDepth depth_;
    CursorForm cursor_form_;
    TerminalView view_ = TerminalView::Whole;
    TerminalSize size_{};
    bool valid_ = false;     // the terminal shows what shown_ says
    int top_ = 1;            // first text row in view
    TextCells shown_{};      // what the terminal shows, where valid_
    TextCells last_cells_{}; // the cells of the last Paint, to see which rows were written
    bool has_last_cells_ = false;
    int drawn_cursor_ = -1; // the cell drawn as the cursor, or -1
    int last_style_ = -1;   // the attribute (bit 8: reverse) the terminal writes with, -1 unknown
};

} // namespace platform
