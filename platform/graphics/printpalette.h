// The two palettes a screen is written out in. `Screen` shows the colours of
// the monitor: the standard 16 colours through the framebuffer's palette map,
// and white for a lit pixel of a monochrome mode. `Print` is for paper: the
// background is the white of the paper, white and grey are black ink, and
// every other colour is darkened until it stands out from the paper (a
// contrast of at least 4.5 : 1). What cannot be seen on the screen (a colour
// on a background of the same colour) stays unseen on paper.
#pragma once

#include "platform/graphics/palette.h"

#include <array>
#include <cstdint>

namespace platform {

enum class PaletteChoice : uint8_t { Screen, Print };

inline constexpr Rgb kPaper{0xFF, 0xFF, 0xFF};

// The ink of a standard colour (0 black ... 15 white) on paper.
Rgb PrintInk(uint8_t standard_colour);

// The colour each pixel value (0..15) of a graphics mode shows. `palette_map`
// is the framebuffer's: pixel value i shows standard colour palette_map[i]; a
// monochrome mode ignores it.
std::array<Rgb, 16> PixelColours(PaletteChoice choice, bool monochrome, const std::array<uint8_t, 16>& palette_map);

// The colours of a text cell's character and background (bits 0-3 and 4-6 of
// its attribute; the blink bit is ignored). On paper a coloured background is
// a light tint of its colour.
struct CellColours {
    Rgb foreground, background;
};
CellColours TextCellColours(PaletteChoice choice, uint8_t attribute);

} // namespace platform
