// The console operations on the Machine's text screen and host.
#include "platform/console.h"

#include "platform/cp437.h"
#include "platform/machine.h"

#include <string>

namespace platform {

// Runs line input, key input and output for the text console on a Machine's screen and host.
// ReadTypedLine fills line_ with a typed line plus CR LF, PeekChar, SkipChar and ReadLn consume it
// through line_pos_, and a new line is typed only once the buffer is used up. PeekChar, ReadLn and
// Write test pending_io first, while StandardOutput writes regardless. The free functions at the
// end forward to the Machine that Machine::Get returns.
int Console::PeekChar() {
    if (pending_io != 0)
        return mathcore::kEndOfFile;
    if (line_pos_ >= line_.size())
        ReadTypedLine();
    return static_cast<uint8_t>(line_[line_pos_]);
}

// Does nothing at the end of the buffer, so it never starts keyboard input; only PeekChar and
// ReadLn do.
void Console::SkipChar() {
    if (line_pos_ < line_.size())
        ++line_pos_;
}

// The PC's line input: typed characters are echoed at the cursor, a Tab as
// blanks up to the next tab stop (every 8 columns); Backspace takes back the
// last character and its echo, also across a wrapped row; Enter ends the line.
void Console::ReadTypedLine() {
    line_.clear();
    line_pos_ = 0;
    echo_starts_.clear();
    TextScreen& screen = machine_.text();
    for (;;) {
        machine_.Present();
        const Key key = machine_.host().WaitKey();
        if (key.IsExtended())
            continue;
        // Enter and Backspace are handled before the length test, so a full line can still be
        // ended or corrected. The CR LF is added on top of kMaxLine.
        if (key.code == '\r') {
            screen.Write('\r');
            screen.Write('\n');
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
        // Recorded before the echo moves the cursor. One entry per character keeps echo_starts_ in
        // step with line_, so a Tab is taken back as a whole.
        echo_starts_.push_back({screen.cursor_column(), screen.cursor_row(), screen.scrolls()});
        line_ += static_cast<char>(key.code);
        if (key.code == '\t') {
            // Writes at least one blank, so a Tab typed on a stop moves on to the next: column 6
            // goes to 9, and column 9 goes to 17.
            do
                screen.Write(' ');
            while ((screen.cursor_column() - 1) % kTabWidth != 0);
        } else {
            screen.Write(key.code);
        }
    }
}

// Blanks the cells from where the last character's echo began up to the cursor
// and puts the cursor there. Rows that have scrolled off the top are gone.
void Console::EraseLastTyped() {
    TextScreen& screen = machine_.text();
    const EchoStart start = echo_starts_.back();
    echo_starts_.pop_back();
    line_.pop_back();
    // Moves the recorded row up by the scrolls since then: row 25 recorded at count 3 is row 24 at
    // count 4. A result below 1 is clamped to the top left cell.
    int row = start.row - static_cast<int>(screen.scrolls() - start.scrolls);
    int column = start.column;
    if (row < 1) {
        row = 1;
        column = 1;
    }
    const Cell blank{' ', screen.attribute()};
    // Cells are numbered from 1 across rows, so an echo that wrapped is one range. From column 79
    // of row 5 to the cursor at column 2 of row 6, cells 399 to 401 are blanked and the cursor's
    // own cell 402 is not.
    const int end = (screen.cursor_row() - 1) * kTextColumns + screen.cursor_column();
    for (int i = (row - 1) * kTextColumns + column; i < end; ++i)
        screen.Set((i - 1) % kTextColumns + 1, (i - 1) / kTextColumns + 1, blank);
    screen.MoveCursor(column, row);
}

void Console::Write(std::string_view text) {
    if (pending_io != 0)
        return;
    TextScreen& screen = machine_.text();
    for (char c : text) {
        if (c == '\a')
            machine_.host().Bell();
        else
            screen.Write(static_cast<uint8_t>(c));
    }
    machine_.Touch();
}

void Console::StandardOutput(std::string_view text) {
    TextScreen& screen = machine_.text();
    std::string plain;
    for (char c : text) {
        screen.Write(static_cast<uint8_t>(c));
        // CR is dropped only from the host's copy, so CR LF reaches it as a single LF; the screen
        // still gets both.
        if (c != '\r')
            plain += c;
    }
    machine_.host().StandardOutput(Cp437ToUtf8(plain, LineBreaks::Keep));
    machine_.Touch();
}

uint8_t Console::ReadKey() {
    // The second half of an extended key is delivered before the host is asked for another key;
    // otherwise the scan code would be lost or come out of order.
    if (pending_scan_) {
        const uint8_t scan = *pending_scan_;
        pending_scan_.reset();
        return scan;
    }
    machine_.Present();
    const Key key = machine_.host().WaitKey();
    if (key.IsExtended())
        pending_scan_ = key.scan;
    return key.code;
}

bool Console::KeyPressed() {
    // A scan code still to be fetched counts as a key, so a caller that polls before each ReadKey
    // also gets the second half.
    if (pending_scan_)
        return true;
    machine_.Present();
    return machine_.host().KeyAvailable();
}

std::string Console::ReadLn() {
    if (pending_io != 0)
        return {};
    // A partly consumed line is finished first. If only its CR LF is left, the result is an empty
    // string at once, without waiting for keys.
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

Console& TheConsole() { return Machine::Get().console(); }

namespace {
TextScreen& Text() { return Machine::Get().text(); }
} // namespace

void ClrScr() {
    Text().Clear();
    Machine::Get().Touch();
}

void ClrEol() {
    Text().ClearToEndOfLine();
    Machine::Get().Touch();
}

void GotoXY(int x, int y) { Text().MoveCursor(x, y); }
int WhereX() { return Text().cursor_column(); }
int WhereY() { return Text().cursor_row(); }

void HighVideo() { Text().SetAttribute(Text().attribute() | 0x08); }
void LowVideo() { Text().SetAttribute(Text().attribute() & ~0x08); }
void NormVideo() { Text().SetAttribute(kStartupAttribute); }

void TextColor(int colour) {
    const int attr = (Text().attribute() & 0x70) | (colour & 0x8F);
    Text().SetAttribute(static_cast<uint8_t>(attr));
}

void TextBackground(int colour) {
    // Keeps the foreground and the top bit; the colour is reduced to three bits, so 9 acts as 1.
    const int attr = (Text().attribute() & 0x8F) | ((colour & 0x07) << 4);
    Text().SetAttribute(static_cast<uint8_t>(attr));
}

void Write(std::string_view cp437, int width) {
    if (width > 0 && cp437.size() < static_cast<size_t>(width))
        TheConsole().Write(std::string(width - cp437.size(), ' '));
    TheConsole().Write(cp437);
}

void WriteChar(uint8_t ch) {
    const char c = static_cast<char>(ch);
    TheConsole().Write(std::string_view(&c, 1));
}

void WriteInt(long value, int width) { Write(std::to_string(value), width); }

void WriteLn(std::string_view cp437) {
    TheConsole().Write(cp437);
    TheConsole().Write("\r\n");
}

uint8_t ReadKey() { return TheConsole().ReadKey(); }
bool KeyPressed() { return TheConsole().KeyPressed(); }
std::string ReadLn() { return TheConsole().ReadLn(); }

void Delay(int ms) {
    Machine& machine = Machine::Get();
    // Presented first so that text written just before the pause is visible during it.
    machine.Present();
    if (ms > 0)
        machine.host().Delay(ms);
}

void Sound(int hz) { Machine::Get().host().Sound(hz); }
void NoSound() { Machine::Get().host().NoSound(); }

void StandardOutput(std::string_view cp437) { TheConsole().StandardOutput(cp437); }

} // namespace platform
