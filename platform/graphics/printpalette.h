// The palettes a screen is written out in. `Screen` shows the colours of the
// monitor: the standard 16 colours through the framebuffer's palette map, and
// white for a lit pixel of a monochrome mode. `Print` is for paper, also for
// a black-and-white laser printer: white paper, and every colour an ink of
// its own hue at one of three lightness levels, so that the colours a program
// draws together stay apart as greys (see kPrintLevels). `Mono` is black ink
// only, on white. What cannot be seen on the screen (a colour on a background
// of the same colour) stays unseen on paper.
#pragma once

#include "platform/graphics/palette.h"

#include <array>
#include <cstdint>

namespace platform {

enum class PaletteChoice : uint8_t { Screen, Print, Mono };

inline constexpr Rgb kPaper{0xFF, 0xFF, 0xFF};

// The lightness levels of the print palette, as relative luminance: black,
// a dark grey that a laser printer's halftone still fills solidly in a line
// one screen pixel (0.4 mm) wide, and a light grey for areas. A thin line in
// a colour of the light level is drawn in the same hue at the dark level
// (PrintLineInk): lighter halftones break up into hatching in thin lines.
inline constexpr double kPrintLevels[3] = {0.0, 0.05, 0.30};

// The level (0, 1, 2) of each standard colour (0 black ... 15 white) in the
// print palette: white, the greys and light red are black; what the programs
// draw side by side differs (linode's axes, field and solutions are light
// cyan, light green and light red; trigkurv's curves count down from white).
inline constexpr std::array<uint8_t, 16> kPrintLevelOf = {0, 1, 1, 2, 1, 2, 1, 0, 0, 1, 1, 2, 0, 1, 2, 0};

// The ink of a standard colour on paper, for areas, and for thin lines, text
// and pixels.
Rgb PrintInk(uint8_t standard_colour);
Rgb PrintLineInk(uint8_t standard_colour);

// Relative luminance (0 black .. 1 white) of an sRGB colour.
double RelativeLuminance(Rgb colour);

// The colour each pixel value (0..15) of a graphics mode shows, in areas
// (bars) and in lines, text and pixels. `palette_map` is the framebuffer's:
// pixel value i shows standard colour palette_map[i]; a monochrome mode
// ignores it.
std::array<Rgb, 16> PixelColours(PaletteChoice choice, bool monochrome, const std::array<uint8_t, 16>& palette_map);
std::array<Rgb, 16> PixelLineColours(PaletteChoice choice, bool monochrome, const std::array<uint8_t, 16>& palette_map);

// The colours of a text cell's character and background (bits 0-3 and 4-6 of
// its attribute; the blink bit is ignored). In print a coloured background is
// a light tint of its colour; in mono it is black, with the character in
// paper white.
struct CellColours {
    Rgb foreground, background;
};
CellColours TextCellColours(PaletteChoice choice, uint8_t attribute);

} // namespace platform
