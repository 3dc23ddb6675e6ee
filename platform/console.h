// The text console of the programs: writing to the text screen, reading keys and
// typed lines, attributes, delays and the speaker. The free functions work on the
// console of the process's Machine; the Console class behind them is also the
// mathcore::TextInput and TextOutput of the real number conversions, and holds
// the program's pending I/O code: while it is nonzero, console reads and writes
// do nothing.
#pragma once

#include "mathcore/textio.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Machine;

class Console final : public mathcore::TextInput, public mathcore::TextOutput {
public:
    explicit Console(Machine& machine) : machine_(machine) {}

    // TextInput: the typed line buffer. An empty buffer is filled by reading a
    // line from the keyboard with echo; the buffer then holds the line and CR LF.
    int PeekChar() override;
    void SkipChar() override;
    // TextOutput: writes CP437 text at the cursor.
    void Put(std::string_view text) override { Write(text); }

    // Writes CP437 bytes at the cursor; code 7 sounds the bell without moving it.
    void Write(std::string_view text);
    // Bytes for the program's standard output: written at the cursor whatever the
    // pending I/O code, and passed on to the host as UTF-8 with plain line ends.
    void StandardOutput(std::string_view text);

    // One key code; an extended key gives 0 now and its scan code at the next call.
    uint8_t ReadKey();
    bool KeyPressed();

    // The rest of the buffered line, or a new typed line, without its line end.
    std::string ReadLn();

    // Longest typed line; further keys are ignored until Enter or Backspace.
    static constexpr size_t kMaxLine = 127;
    // Tab stops of the echo: columns 1, 9, 17, ...
    static constexpr int kTabWidth = 8;

private:
    // Where the echo of one typed character began, for Backspace.
    struct EchoStart {
        int column;
        int row;
        unsigned scrolls; // the screen's scroll count then
    };

    void ReadTypedLine();
    void EraseLastTyped();

    Machine& machine_;
    std::string line_;
    size_t line_pos_ = 0;
    std::vector<EchoStart> echo_starts_; // one per character of the line being typed
    std::optional<uint8_t> pending_scan_;
};

// The console of the current Machine, as the conversions' input and output.
Console& TheConsole();
inline mathcore::TextInput& Keyboard() { return TheConsole(); }
inline mathcore::TextOutput& Screen() { return TheConsole(); }

// Screen and cursor. Columns 1..80, rows 1..25; GotoXY outside them is ignored.
void ClrScr();
void ClrEol();
void GotoXY(int x, int y);
int WhereX();
int WhereY();

// Attributes: NormVideo is the start-up attribute (light grey on black),
// HighVideo sets the intensity bit, LowVideo clears it.
void HighVideo();
void LowVideo();
void NormVideo();
void TextColor(int colour);      // 0..15; +128 (blink) is kept but not shown
void TextBackground(int colour); // 0..7

// Writing CP437 text: a field width pads on the left.
void Write(std::string_view cp437, int width = 0);
void WriteChar(uint8_t ch);
void WriteInt(long value, int width = 0);
void WriteLn(std::string_view cp437 = {});

// Keyboard.
uint8_t ReadKey();
bool KeyPressed();
std::string ReadLn();

// Clock and speaker.
void Delay(int ms);
void Sound(int hz);
void NoSound();

// The program's standard output (runtime error lines, graphics start errors).
void StandardOutput(std::string_view cp437);

} // namespace platform
