// The standard 16-colour palette of the emulated adapters and the conversion of
// a Picture into RGB pixels, which every host that shows pixels uses.
#pragma once

#include "platform/host.h"

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

struct Rgb {
    uint8_t r, g, b;
};

// 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey,
// 8 dark grey, 9 light blue, 10 light green, 11 light cyan, 12 light red,
// 13 light magenta, 14 yellow, 15 white.
extern const std::array<Rgb, 16> kStandardPalette;

// The colour a lit pixel of a monochrome mode shows.
inline constexpr Rgb kMonochromeLit{0xFF, 0xFF, 0xFF};

// The colour of one picture pixel value, with the picture's palette map applied.
Rgb PixelColour(const Picture& picture, uint8_t value);

// The picture as RGB, three bytes per pixel, rows top first. The picture must
// carry its pixels.
std::vector<uint8_t> PictureToRgb(const Picture& picture);

} // namespace platform
