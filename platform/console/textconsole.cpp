// The line console: echo, Backspace and Tab of typed lines, keys, writing and
// the program's standard output.
#include "platform/console/textconsole.h"

#include "platform/console/cp437.h"

#include <string>

namespace platform {

int TextConsole::PeekChar() {
    if (pending_io != 0)
        return mathcore::kEndOfFile;
    if (line_pos_ >= line_.size())
        ReadTypedLine();
    return static_cast<uint8_t>(line_[line_pos_]);
}

void TextConsole::SkipChar() {
    if (line_pos_ < line_.size())
        ++line_pos_;
}

// The PC's line input: typed characters are echoed at the cursor, a Tab as
// blanks up to the next tab stop (every 8 columns); Backspace takes back the
// last character and its echo, also across a wrapped row; Enter ends the line.
void TextConsole::ReadTypedLine() {
    line_.clear();
    line_pos_ = 0;
    echo_starts_.clear();
    for (;;) {
        const Key key = port_.WaitKey();
        if (key.IsExtended())
            continue;
        if (key.code == '\r') {
            screen_.Write('\r');
            screen_.Write('\n');
            line_ += "\r\n";
            return;
        }
        if (key.code == '\b') {
            if (!line_.empty())
                EraseLastTyped();
            continue;
        }
        if ((key.code < ' ' && key.code != '\t') || line_.size() >= kMaxLine)
            continue;
        echo_starts_.push_back({screen_.cursor_column(), screen_.cursor_row(), screen_.scrolls()});
        line_ += static_cast<char>(key.code);
        if (key.code == '\t') {
            do
                screen_.Write(' ');
            while ((screen_.cursor_column() - 1) % kTabWidth != 0);
        } else {
            screen_.Write(key.code);
        }
    }
}

// Blanks the cells from where the last character's echo began up to the cursor
// and puts the cursor there. Rows that have scrolled off the top are gone.
void TextConsole::EraseLastTyped() {
    const EchoStart start = echo_starts_.back();
    echo_starts_.pop_back();
    line_.pop_back();
    int row = start.row - static_cast<int>(screen_.scrolls() - start.scrolls);
    int column = start.column;
    if (row < 1) {
        row = 1;
        column = 1;
    }
    const Cell blank{' ', screen_.attribute()};
    const int end = (screen_.cursor_row() - 1) * kTextColumns + screen_.cursor_column();
    for (int i = (row - 1) * kTextColumns + column; i < end; ++i)
        screen_.Set((i - 1) % kTextColumns + 1, (i - 1) / kTextColumns + 1, blank);
    screen_.MoveCursor(column, row);
}

void TextConsole::Write(std::string_view text) {
    if (pending_io != 0)
        return;
    for (char c : text) {
        if (c == '\a')
            port_.Bell();
        else
            screen_.Write(static_cast<uint8_t>(c));
    }
    port_.ScreenChanged();
}

void TextConsole::StandardOutput(std::string_view text) {
    std::string plain;
    for (char c : text) {
        screen_.Write(static_cast<uint8_t>(c));
        if (c != '\r')
            plain += c;
    }
    port_.StandardOutput(Cp437ToUtf8(plain, LineBreaks::Keep));
    port_.ScreenChanged();
}

uint8_t TextConsole::ReadKey() {
    if (pending_scan_) {
        const uint8_t scan = *pending_scan_;
        pending_scan_.reset();
        return scan;
    }
    const Key key = port_.WaitKey();
    if (key.IsExtended())
        pending_scan_ = key.scan;
    return key.code;
}

bool TextConsole::KeyPressed() {
    if (pending_scan_)
        return true;
    return port_.KeyAvailable();
}

std::string TextConsole::ReadLn() {
    if (pending_io != 0)
        return {};
    if (line_pos_ >= line_.size())
        ReadTypedLine();
    std::string text;
    while (line_pos_ < line_.size() && line_[line_pos_] != '\r')
        text += line_[line_pos_++];
    if (line_pos_ < line_.size())
        ++line_pos_;
    if (line_pos_ < line_.size() && line_[line_pos_] == '\n')
        ++line_pos_;
    return text;
}

} // namespace platform
