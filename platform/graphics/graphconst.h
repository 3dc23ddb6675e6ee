// The numbers of the graphics library: drivers and modes, error codes,
// colours, line and fill styles, write modes, clipping, fonts, directions and
// justification, and the drivers and fonts built into every program.
#pragma once

namespace platform {

// Drivers and modes.
inline constexpr int Detect = 0;
// Driver numbers run on from Detect without a gap, and they share small values with the modes
// below, so a bare number says nothing until it is known which of the two it stands for.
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

// A mode number has meaning only together with its driver: EGALo, HercMonoHi and VGALo are all 0,
// and CGAHi has the same value as the driver EGA64.
inline constexpr int CGAHi = 4;
inline constexpr int EGALo = 0;
inline constexpr int EGAHi = 1;
inline constexpr int HercMonoHi = 0;
inline constexpr int VGALo = 0;
inline constexpr int VGAMed = 1;
inline constexpr int VGAHi = 2;

// Error codes (GraphResult, GraphErrorMsg, negative results of the registrations).
inline constexpr int grOk = 0;
// Every failure is below zero and grOk is zero, so a result can be tested by its sign alone.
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
// From here each number is a colour of the first eight plus 8, for example Blue 1 and LightBlue 9,
// or Brown 6 and Yellow 14. All sixteen fit in four bits.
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
// The value is the thickness in pixels: StyledLine draws a thick line as three parallel lines.
inline constexpr int ThickWidth = 3;

inline constexpr int EmptyFill = 0;
inline constexpr int SolidFill = 1;
inline constexpr int LineFill = 2;
inline constexpr int LtSlashFill = 3;
inline constexpr int SlashFill = 4;
// The backslash pair runs heavy then light, the reverse of the slash pair above; the pattern table
// in surface.cpp is laid out in this same order.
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
// This one value centres on both axes; the other values are shared too, since LeftText equals
// BottomText and RightText equals TopText.
inline constexpr int CenterText = 1;
inline constexpr int RightText = 2;
inline constexpr int BottomText = 0;
inline constexpr int TopText = 2;

// The drivers and fonts built into every program.
enum class BuiltinDriver { Cga, EgaVga, Herc, Att, Pc3270 };
enum class BuiltinFont { Gothic, SansSerif, Small, Triplex };

} // namespace platform
