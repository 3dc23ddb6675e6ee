// The terminal model's parser and screens.
#include "tests/support/terminal_model.h"

#include <algorithm>
#include <cstdint>

namespace testsupport {
namespace {

// The DEC special graphics the host uses, shown as the characters they draw.
std::string LineDrawing(char c) {
    // A character without an entry stands for itself, so digits and capitals pass through while
    // line drawing is on.
    switch (c) {
    case 'q': return "─";
    case 'x': return "│";
    case 'l': return "┌";
    case 'k': return "┐";
    case 'm': return "└";
    case 'j': return "┘";
    case 't': return "├";
    case 'u': return "┤";
    case 'w': return "┬";
    case 'v': return "┴";
    case 'n': return "┼";
    case 'a': return "▒";
    case '`': return "◆";
    case 'y': return "≤";
    case 'z': return "≥";
    case '{': return "π";
    default: return std::string(1, c);
    }
}

// A byte from 0x80 up is its own code point and takes two bytes in UTF-8: 0xE4 gives 0xC3 0xA4.
std::string Latin1ToUtf8(uint8_t byte) {
    if (byte < 0x80)
        return std::string(1, static_cast<char>(byte));
    return {static_cast<char>(0xC0 | (byte >> 6)), static_cast<char>(0x80 | (byte & 0x3F))};
}

// Tells the length from the first byte alone, testing the highest range first. A continuation byte
// out of place counts as one character, so the parser still moves on.
size_t Utf8Length(uint8_t lead) {
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// Falls back as a whole when a character is no digit: "12" gives 12, while "" and "?25" give the
// fallback.
int Number(std::string_view text, int fallback) {
    if (text.empty())
        return fallback;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return fallback;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

TerminalModel::TerminalModel(int columns, int rows, Codeset codeset, Screens screens)
    : columns_(columns), rows_(rows), codeset_(codeset), screens_(screens) {
    normal_screen_ = Blank();
    alternate_screen_ = Blank();
}

// Cleared cells take the colours now in force, not the default ones, so SgrAt can tell what a
// screen was cleared with.
TerminalModel::Screen TerminalModel::Blank() const {
    Cell blank;
    blank.sgr = sgr_;
    return Screen(static_cast<size_t>(rows_), std::vector<Cell>(static_cast<size_t>(columns_), blank));
}

void TerminalModel::Feed(std::string_view input) {
    // What the last call left unfinished goes in front, so the input may be cut at any byte, even
    // inside a sequence.
    std::string bytes = partial_ + std::string(input);
    partial_.clear();
    size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        if (b == 0x1B) {
            const size_t used = Control(std::string_view(bytes).substr(i));
            if (used == 0) { // incomplete: wait for the rest
                // Kept from the ESC on, as Control starts afresh at the next Feed and keeps no
                // state of its own.
                partial_ = bytes.substr(i);
                return;
            }
            i += used;
        } else if (b == '\r') {
            column_ = 1;
            wrap_pending_ = false;
            ++i;
        } else if (b == '\n') {
            // The column stays: a program has to send a carriage return too to reach the start of
            // the next row.
            LineFeed();
            ++i;
        } else if (b < 0x20 || b == 0x7F) {
            ++i; // BEL and the rest: no mark on the screen
        } else if (codeset_ == Codeset::Latin1 || b < 0x80) {
            // The line-drawing set replaces ASCII alone; in Latin-1 the bytes from 0x80 up are
            // converted as usual.
            Put(line_drawing_ && b < 0x80     ? LineDrawing(static_cast<char>(b))
                : codeset_ == Codeset::Latin1 ? Latin1ToUtf8(b)
                                              : std::string(1, char(b)));
            ++i;
        } else {
            const size_t n = Utf8Length(b);
            if (i + n > bytes.size()) {
                partial_ = bytes.substr(i);
                return;
            }
            Put(bytes.substr(i, n));
            i += n;
        }
    }
}

// Gives 0 when the sequence is not complete yet, which makes Feed keep it for later. A finished
// one must give at least 1, or Feed would wait for ever.
size_t TerminalModel::Control(std::string_view s) {
    if (s.size() < 2)
        return 0;
    if (s[1] == '(') { // G0: line drawing or ASCII
        if (s.size() < 3)
            return 0;
        line_drawing_ = s[2] == '0';
        return 3;
    }
    if (s[1] == ']') { // OSC up to BEL or ST
        for (size_t i = 2; i < s.size(); ++i) {
            if (s[i] == '\a')
                return i + 1;
            if (s[i] == '\x1b' && i + 1 < s.size() && s[i + 1] == '\\')
                return i + 2;
        }
        // No end found, even if the last byte is an ESC whose backslash is still to come.
        return 0;
    }
    if (s[1] != '[')
        return 2;
    size_t i = 2;
    // Parameters run up to the first byte from 0x40 to 0x7E, which names the command. "ESC [ 2 J"
    // passes "2" and 'J' on and uses 4 bytes.
    while (i < s.size() && !(s[i] >= 0x40 && s[i] <= 0x7E))
        ++i;
    if (i == s.size())
        return 0;
    Csi(s.substr(2, i - 2), s[i]);
    return i + 1;
}

void TerminalModel::Csi(std::string_view params, char final_byte) {
    switch (final_byte) {
    case 'H': {
        const size_t semi = params.find(';');
        // A missing number means 1, and positions outside the screen move to its edge: "5" goes to
        // row 5, column 1, and ";7" to row 1, column 7.
        row_ = std::clamp(Number(params.substr(0, semi), 1), 1, rows_);
        column_ = std::clamp(semi == std::string_view::npos ? 1 : Number(params.substr(semi + 1), 1), 1, columns_);
        wrap_pending_ = false;
        break;
    }
    case 'J':
        if (params == "2") {
            screen() = Blank();
            ++clears_;
        }
        break;
    // The newest parameters replace the earlier ones and are not merged with them.
    case 'm': sgr_ = params.empty() ? "0" : std::string(params); break;
    case 'h':
    case 'l': {
        const bool set = final_byte == 'h';
        if (params == "?25") {
            cursor_visible_ = set;
        } else if (params == "?1049" && set != alternate_ && screens_ == Screens::NormalAndAlternate) {
            // The normal screen is left untouched, so its text is back after the switch. A
            // repeated switch does not get here and so clears nothing.
            alternate_ = set;
            if (set)
                alternate_screen_ = Blank();
        }
        break;
    }
    default: break; // window operations, saved modes and the rest change nothing shown
    }
}

void TerminalModel::Put(std::string character) {
    // A character in the last column leaves the cursor there, and the wrap waits for the next
    // character. So the bottom right cell can be filled without scrolling.
    if (wrap_pending_) {
        column_ = 1;
        LineFeed();
    }
    // Looked up after the wrap, because scrolling moves the rows and would leave an earlier
    // reference invalid. Positions count from 1, the vectors from 0.
    Cell& cell = screen()[static_cast<size_t>(row_ - 1)][static_cast<size_t>(column_ - 1)];
    cell.text = std::move(character);
    cell.sgr = sgr_;
    if (column_ < columns_)
        ++column_;
    else
        wrap_pending_ = true;
}

void TerminalModel::LineFeed() {
    wrap_pending_ = false;
    if (row_ < rows_) {
        ++row_;
        return;
    }
    // On the last row the top row is dropped and a blank one added below; the cursor's row stays
    // the same.
    Screen& s = screen();
    s.erase(s.begin());
    s.push_back(Blank().front());
}

void TerminalModel::Resize(int columns, int rows) {
    for (Screen* s : {&normal_screen_, &alternate_screen_}) {
        Cell blank;
        // Rows are added or cut at the bottom. This sets the width of new rows only, so the loop
        // below fits those that were there before.
        s->resize(static_cast<size_t>(rows), std::vector<Cell>(static_cast<size_t>(columns), blank));
        for (auto& row : *s)
            row.resize(static_cast<size_t>(columns), blank);
    }
    columns_ = columns;
    rows_ = rows;
    row_ = std::min(row_, rows_);
    column_ = std::min(column_, columns_);
    // The wrap belonged to the old last column.
    wrap_pending_ = false;
}

// The row must be from 1 to rows(). Blanks at the end go whatever their colours, so a coloured bar
// of spaces reads as an empty row.
std::string TerminalModel::Row(int row) const {
    const auto& cells = screen()[static_cast<size_t>(row - 1)];
    size_t end = cells.size();
    while (end > 0 && cells[end - 1].text == " ")
        --end;
    std::string text;
    for (size_t i = 0; i < end; ++i)
        text += cells[i].text;
    return text;
}

std::string TerminalModel::Text() const {
    std::string text;
    for (int row = 1; row <= rows_; ++row)
        text += Row(row) + "\n";
    return text;
}

std::string TerminalModel::SgrAt(int column, int row) const {
    return screen()[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)].sgr;
}

} // namespace testsupport
