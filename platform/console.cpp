// The console operations on the Machine's text screen and host.
#include "platform/console.h"

#include "platform/cp437.h"
#include "platform/machine.h"

#include <string>

namespace platform {

int Console::PeekChar() {
    if (pending_io != 0)
        return mathcore::kEndOfFile;
    if (line_pos_ >= line_.size())
        ReadTypedLine();
    return static_cast<uint8_t>(line_[line_pos_]);
}

void Console::SkipChar() {
    if (line_pos_ < line_.size())
        ++line_pos_;
}

void Console::ReadTypedLine() {
    line_.clear();
    line_pos_ = 0;
    TextScreen& screen = machine_.text();
    for (;;) {
        machine_.Present();
        const Key key = machine_.host().WaitKey();
        if (key.IsExtended())
            continue;
        if (key.code == '\r') {
            screen.Write('\r');
            screen.Write('\n');
            line_ += "\r\n";
            return;
        }
        if (key.code == '\b') {
            if (line_.empty())
                continue;
            line_.pop_back();
            // Step back over the erased character, also onto the row above when
            // the typed line had wrapped.
            int column = screen.cursor_column() - 1;
            int row = screen.cursor_row();
            if (column < 1 && row > 1) {
                column = kTextColumns;
                --row;
            }
            if (column >= 1) {
                screen.MoveCursor(column, row);
                screen.Set(column, row, Cell{' ', screen.attribute()});
            }
            continue;
        }
        if (key.code < ' ' || line_.size() >= kMaxLine)
            continue;
        line_ += static_cast<char>(key.code);
        screen.Write(key.code);
    }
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
        if (c != '\r')
            plain += c;
    }
    machine_.host().StandardOutput(Cp437ToUtf8(plain, LineBreaks::Keep));
    machine_.Touch();
}

uint8_t Console::ReadKey() {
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
    if (pending_scan_)
        return true;
    machine_.Present();
    return machine_.host().KeyAvailable();
}

std::string Console::ReadLn() {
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
    machine.Present();
    if (ms > 0)
        machine.host().Delay(ms);
}

void Sound(int hz) { Machine::Get().host().Sound(hz); }
void NoSound() { Machine::Get().host().NoSound(); }

void StandardOutput(std::string_view cp437) { TheConsole().StandardOutput(cp437); }

} // namespace platform
