// The standard 16-colour palette of the emulated adapters. How a picture's
// pixel values map onto it is the hosts' colour table (hosts/colourtable.h).
#pragma once

#include <array>
#include <cstdint>

namespace platform {

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey,
// 8 dark grey, 9 light blue, 10 light green, 11 light cyan, 12 light red,
// 13 light magenta, 14 yellow, 15 white.
extern const std::array<Rgb, 16> kStandardPalette;

// The colour a lit pixel of a monochrome mode shows.
inline constexpr Rgb kMonochromeLit{0xFF, 0xFF, 0xFF};

} // namespace platform
