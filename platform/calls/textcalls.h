// The text console operations the programs call: writing to the text screen,
// reading keys and typed lines, attributes, delays and the speaker. They are a
// thin layer over the TextConsole of the current Machine, which is also the
// mathcore::TextInput and TextOutput of the real number conversions.
#pragma once

#include "platform/console/textconsole.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The console of the current Machine, as the conversions' input and output.
TextConsole& TheConsole();
inline mathcore::TextInput& Keyboard() { return TheConsole(); }
inline mathcore::TextOutput& Screen() { return TheConsole(); }

// Screen and cursor. Columns 1..80, rows 1..25; GotoXY outside them is ignored.
void ClrScr();
void ClrEol();
void GotoXY(int x, int y);
int WhereX();
int WhereY();
// How often the text screen has scrolled up so far: a row taken earlier is
// that many rows higher now (or gone, above row 1).
unsigned ScrollCount();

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
