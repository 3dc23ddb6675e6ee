// The graphics library of the emulated PC, with the operations and constants of a
// classic driver-based PC graphics library: driver and font registration, adapter
// detection, InitGraph/CloseGraph, error codes, and the drawing operations on the
// graphics surface of the current Machine.
//
// Adapters (the machine setting MATHDEMO_ADAPTER):
//   vga  driver VGA (9), modes VGALo 0 (640x200), VGAMed 1 (640x350), VGAHi 2 (640x480), 16 colours
//   ega  driver EGA (3), modes EGALo 0 (640x200), EGAHi 1 (640x350), 16 colours
//   herc driver HercMono (7), mode HercMonoHi 0 (720x348), monochrome
//   cga  driver CGA (1), mode CGAHi 4 (640x200), monochrome
//   none no graphics: detection and InitGraph fail with grNotDetected
// Auto-detection picks the adapter's driver and its highest mode.
//
// Fault injection (the machine setting MATHDEMO_FAULT, comma-separated, read
// once at start), so that tests reach the failure paths of the programs:
//   register:NAME   RegisterGraphDriver/RegisterGraphFont of that built-in item
//                   fails: grInvalidDriver for a driver, grInvalidFont for a font.
//                   NAME is CGA, EGA/VGA, Herc, AT&T, PC 3270, Gothic, SansSerif,
//                   Small or Triplex (case and blanks do not matter).
//   initgraph       InitGraph fails with grNoLoadMem although an adapter is there.
//
// Every operation below InitGraph in this header needs an open graphics mode:
// called without one (never opened, failed, or closed), it ends the program with
// the line "Graphics error: graphics not initialized (InitGraph missing or
// failed)" on the program's standard output and exit code 1.
#pragma once

#include "platform/graphics/graphconst.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Make a built-in item available. Return its driver or font number, or a
// negative error code (which GraphResult also gives).
int RegisterGraphDriver(BuiltinDriver driver);
int RegisterGraphFont(BuiltinFont font);

// Sets driver and mode to what detection finds (driver grNotDetected, mode 0
// when there is no adapter; GraphResult then gives grNotDetected).
void DetectGraph(int& driver, int& mode);

// Opens graphics with `driver` Detect, or with a fixed driver and mode, and
// resets every setting to its default (see GraphicsSurface::Reset), clears the
// screen and shows it. On failure the text screen stays, `driver` receives the
// error code and GraphResult gives it. `path` is where driver files would be
// looked for; every driver is built in, so it is ignored.
void InitGraph(int& driver, int& mode, std::string_view path);
// Back to the text screen. Harmless when graphics is not open.
void CloseGraph();

// The error code of the last graphics operation that set one; reading it resets it to grOk.
int GraphResult();
// A short English text for an error code.
std::string GraphErrorMsg(int code);

int GetMaxX();
int GetMaxY();
int GetMaxColor();
int GetX();
int GetY();
void MoveTo(int x, int y);
void MoveRel(int dx, int dy);
void LineTo(int x, int y);
void LineRel(int dx, int dy);
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void Bar(int x1, int y1, int x2, int y2);
void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);
void ClearViewPort();
void ClearDevice();

void SetColor(int colour);
int GetColor();
void SetBkColor(int colour);
int GetBkColor();
// An unknown style, width or mode sets GraphResult to grError and changes nothing.
void SetLineStyle(int style, unsigned pattern, int thickness);
void SetFillStyle(int pattern, int colour);
void SetFillPattern(const uint8_t (&pattern)[8], int colour);
void SetWriteMode(int mode);
// A viewport outside the screen or with x1 > x2 or y1 > y2 sets grError and changes nothing.
void SetViewPort(int x1, int y1, int x2, int y2, int clip);

// An unknown font sets grInvalidFontNum and an unknown direction grError; the
// style is then unchanged. Sizes are limited to 1..10.
void SetTextStyle(int font, int direction, int size);
void SetTextJustify(int horiz, int vert);
// Text is CP437.
void OutText(std::string_view text);
void OutTextXY(int x, int y, std::string_view text);
int TextWidth(std::string_view text);
int TextHeight(std::string_view text);

} // namespace platform
