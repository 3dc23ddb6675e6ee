// A model of an xterm-like terminal, as far as the terminal host uses one: the
// normal and the alternate screen, cursor moves, clearing, colours (kept per
// cell as the parameters of the last SGR), the cursor's visibility, line feeds
// that scroll, deferred wrapping at the last column, the line-drawing set of
// G0, text in UTF-8 or ISO-8859-1, and OSC strings and other sequences passed
// over. The tests of the host feed it the bytes a program sent and read the
// screen back as UTF-8 rows, so that they check what a terminal shows rather
// than which bytes draw it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class TerminalModel {
public:
    enum class Codeset { Utf8, Latin1 };
    // Whether the terminal has an alternate screen (GNU screen by default and
    // the Linux console have none: the switch to it changes nothing).
    enum class Screens { NormalAndAlternate, NormalOnly };

    TerminalModel(int columns, int rows, Codeset codeset = Codeset::Utf8,
                  Screens screens = Screens::NormalAndAlternate);

    void Feed(std::string_view bytes);
    // The window changes its size; what fits stays, as in xterm.
    void Resize(int columns, int rows);

    // Row `row` (1-based) of the screen in use, as UTF-8, trailing blanks removed.
    std::string Row(int row) const;
    // All rows of the screen in use, one a line.
    std::string Text() const;
    // The SGR parameters the cell was written or cleared with ("0" at the start).
    std::string SgrAt(int column, int row) const;

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int cursor_column() const { return column_; }
    int cursor_row() const { return row_; }
    bool cursor_visible() const { return cursor_visible_; }
    bool alternate() const { return alternate_; }
    // How often the screen was cleared (ED 2).
    int clears() const { return clears_; }

private:
    struct Cell {
        std::string text = " "; // one character, UTF-8
        std::string sgr = "0";
    };
    using Screen = std::vector<std::vector<Cell>>;

    Screen& screen() { return alternate_ ? alternate_screen_ : normal_screen_; }
    const Screen& screen() const { return alternate_ ? alternate_screen_ : normal_screen_; }
    Screen Blank() const;
    void Put(std::string character);
    void LineFeed();
    size_t Control(std::string_view bytes); // at ESC: gives the bytes used
    void Csi(std::string_view params, char final_byte);

    int columns_;
    int rows_;
    Codeset codeset_;
    Screens screens_;
    Screen normal_screen_;
    Screen alternate_screen_;
    bool alternate_ = false;
    int column_ = 1;
    int row_ = 1;
    bool wrap_pending_ = false;
    bool cursor_visible_ = true;
    bool line_drawing_ = false;
    std::string sgr_ = "0";
    int clears_ = 0;
    std::string partial_; // an incomplete UTF-8 character or sequence from the last Feed
};

} // namespace testsupport
