// The console operations on the current Machine's text screen and console.
#include "platform/calls/textcalls.h"

#include "platform/machine.h"

#include <string>

namespace platform {

// Forwards the free functions to whichever Machine is current at the time of the call; no
// reference is kept between calls. Cursor, attribute and clearing calls go straight to the text
// screen, text and key input go through TheConsole, and the speaker calls go to the host. The
// clearing calls also report the change to the Machine.
TextConsole& TheConsole() { return Machine::Current().console(); }

namespace {
TextScreen& Text() { return Machine::Current().text(); }
} // namespace

void ClrScr() {
    Text().Clear();
    Machine::Current().ScreenChanged();
}

void ClrEol() {
    Text().ClearToEndOfLine();
    Machine::Current().ScreenChanged();
}

void GotoXY(int x, int y) { Text().MoveCursor(x, y); }
int WhereX() { return Text().cursor_column(); }
int WhereY() { return Text().cursor_row(); }
unsigned ScrollCount() { return Text().scrolls(); }

void HighVideo() { Text().SetAttribute(Text().attribute() | 0x08); }
void LowVideo() { Text().SetAttribute(Text().attribute() & ~0x08); }
void NormVideo() { Text().SetAttribute(kStartupAttribute); }

void TextColor(int colour) {
    // Keeps the background bits and replaces the rest: attribute 0x17 with colour 14 gives 0x10 |
    // 0x0E = 0x1E.
    const int attr = (Text().attribute() & 0x70) | (colour & 0x8F);
    Text().SetAttribute(static_cast<uint8_t>(attr));
}

void TextBackground(int colour) {
    const int attr = (Text().attribute() & 0x8F) | ((colour & 0x07) << 4);
    Text().SetAttribute(static_cast<uint8_t>(attr));
}

void Write(std::string_view cp437, int width) {
    // The size test must come first, because the subtraction is unsigned and would wrap for text
    // longer than width; such text is written in full.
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
    Machine& machine = Machine::Current();
    // Shows pending output before the wait, and also when ms is zero or negative.
    machine.Present();
    if (ms > 0)
        machine.Delay(ms);
}

void Sound(int hz) { Machine::Current().host().Sound(hz); }
void NoSound() { Machine::Current().host().NoSound(); }

void StandardOutput(std::string_view cp437) { TheConsole().StandardOutput(cp437); }

} // namespace platform
