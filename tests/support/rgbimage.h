// A picture as the tests look at it: RGB pixels, as the headless host's PNG
// dumps hold them and as the hosts' colour table makes them from a Picture.
#pragma once

#include "platform/graphics/palette.h"
#include "platform/host.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace platform {
// Test failures show a colour as #RRGGBB.
void PrintTo(const Rgb& colour, std::ostream* out);
} // namespace platform

namespace testsupport {

using Rgb = platform::Rgb;

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // three bytes per pixel, rows top first
    Rgb At(int x, int y) const;
};

// A picture's pixels in its colours (the picture must carry its pixels).
RgbImage ToRgbImage(const platform::Picture& picture);

// "#RRGGBB".
std::string Describe(Rgb colour);

} // namespace testsupport
