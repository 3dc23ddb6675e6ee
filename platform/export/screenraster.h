// A screen as RGB pixels at its own resolution, in the screen or the print
// palette: what a PNG of it shows. The text screen is 640x400, each cell 8x16
// in the CP437 font. Needs no cairo.
#pragma once

#include "platform/export/screensource.h"
#include "platform/graphics/printpalette.h"

#include <cstdint>
#include <vector>

namespace platform {

struct RgbPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb; // three bytes a pixel, rows top first
};

// Graphics needs `source.pixels`; what a bar of the display list set last is
// in the ink of areas, everything else in that of lines (printpalette.h).
RgbPicture RenderScreenRgb(const ScreenSource& source, PaletteChoice palette);

} // namespace platform
