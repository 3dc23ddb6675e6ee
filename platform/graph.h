// The graphics library of the emulated PC, with the operations and constants of a
// classic driver-based PC graphics library: driver and font registration, adapter
// detection, InitGraph/CloseGraph, error codes, and the drawing operations on one
// global surface in the Machine's framebuffer.
//
// Adapters (the machine setting MATHDEMO_ADAPTER):
//   vga  driver VGA (9), modes VGALo 0 (640x200), VGAMed 1 (640x350), VGAHi 2 (640x480), 16 colours
//   ega  driver EGA (3), modes EGALo 0 (640x200), EGAHi 1 (640x350), 16 colours
//   herc driver HercMono (7), mode HercMonoHi 0 (720x348), monochrome
//   cga  driver CGA (1), mode CGAHi 4 (640x200), monochrome
//   none no graphics: detection and InitGraph fail with grNotDetected
// Auto-detection picks the adapter's driver and its highest mode.
//
// Fault injection (the machine setting MATHDEMO_FAULT, comma-separated, read at
// each call), so that tests reach the failure paths of the programs:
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

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Drivers and modes.
inline constexpr int Detect = 0;
inline constexpr int CGA = 1;
inline constexpr int MCGA = 2;
inline constexpr int EGA = 3;
inline constexpr int EGA64 = 4;
inline constexpr int EGAMono = 5;
inline constexpr int IBM8514 = 6;
inline constexpr int HercMono = 7;
inline constexpr int ATT400 = 8;
inline constexpr int VGA = 9;
inline constexpr int PC3270 = 10;

inline constexpr int CGAHi = 4;
inline constexpr int EGALo = 0;
inline constexpr int EGAHi = 1;
inline constexpr int HercMonoHi = 0;
inline constexpr int VGALo = 0;
inline constexpr int VGAMed = 1;
inline constexpr int VGAHi = 2;

// Error codes (GraphResult, GraphErrorMsg, negative results of the registrations).
inline constexpr int grOk = 0;
inline constexpr int grNoInitGraph = -1;
inline constexpr int grNotDetected = -2;
inline constexpr int grFileNotFound = -3;
inline constexpr int grInvalidDriver = -4;
inline constexpr int grNoLoadMem = -5;
inline constexpr int grNoScanMem = -6;
inline constexpr int grNoFloodMem = -7;
inline constexpr int grFontNotFound = -8;
inline constexpr int grNoFontMem = -9;
inline constexpr int grInvalidMode = -10;
inline constexpr int grError = -11;
inline constexpr int grIOerror = -12;
inline constexpr int grInvalidFont = -13;
inline constexpr int grInvalidFontNum = -14;

// Colours.
inline constexpr int Black = 0;
inline constexpr int Blue = 1;
inline constexpr int Green = 2;
inline constexpr int Cyan = 3;
inline constexpr int Red = 4;
inline constexpr int Magenta = 5;
inline constexpr int Brown = 6;
inline constexpr int LightGray = 7;
inline constexpr int DarkGray = 8;
inline constexpr int LightBlue = 9;
inline constexpr int LightGreen = 10;
inline constexpr int LightCyan = 11;
inline constexpr int LightRed = 12;
inline constexpr int LightMagenta = 13;
inline constexpr int Yellow = 14;
inline constexpr int White = 15;

// Line styles, widths, fills, write modes, clipping.
inline constexpr int SolidLn = 0;
inline constexpr int DottedLn = 1;
inline constexpr int CenterLn = 2;
inline constexpr int DashedLn = 3;
inline constexpr int UserBitLn = 4;
inline constexpr int NormWidth = 1;
inline constexpr int ThickWidth = 3;

inline constexpr int EmptyFill = 0;
inline constexpr int SolidFill = 1;
inline constexpr int LineFill = 2;
inline constexpr int LtSlashFill = 3;
inline constexpr int SlashFill = 4;
inline constexpr int BkSlashFill = 5;
inline constexpr int LtBkSlashFill = 6;
inline constexpr int HatchFill = 7;
inline constexpr int XHatchFill = 8;
inline constexpr int InterleaveFill = 9;
inline constexpr int WideDotFill = 10;
inline constexpr int CloseDotFill = 11;
inline constexpr int UserFill = 12;

inline constexpr int CopyPut = 0;
inline constexpr int XORPut = 1;

inline constexpr int ClipOff = 0;
inline constexpr int ClipOn = 1;

// Fonts, directions, justification.
inline constexpr int DefaultFont = 0;
inline constexpr int TriplexFont = 1;
inline constexpr int SmallFont = 2;
inline constexpr int SansSerifFont = 3;
inline constexpr int GothicFont = 4;
inline constexpr int HorizDir = 0;
inline constexpr int VertDir = 1;
inline constexpr int LeftText = 0;
inline constexpr int CenterText = 1;
inline constexpr int RightText = 2;
inline constexpr int BottomText = 0;
inline constexpr int TopText = 2;

// The drivers and fonts built into every program.
enum class BuiltinDriver { Cga, EgaVga, Herc, Att, Pc3270 };
enum class BuiltinFont { Gothic, SansSerif, Small, Triplex };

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
