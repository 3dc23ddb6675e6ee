// The colours of picture pixels: the one place that knows how a pixel value
// becomes a colour. A 16-colour mode maps the value (modulo 16) through the
// picture's palette onto the standard palette; a monochrome mode shows 0 black
// and every other value lit, whatever the palette says.
#pragma once

#include "platform/graphics/palette.h"
#include "platform/host.h"

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

// The colour of each of the 256 pixel values.
using ColourTable = std::array<Rgb, 256>;

ColourTable MakeColourTable(const std::array<uint8_t, 16>& palette, bool monochrome);
inline ColourTable MakeColourTable(const Picture& picture) {
    return MakeColourTable(picture.palette, picture.monochrome);
}

// The picture as RGB, three bytes per pixel, rows top first. The picture must
// carry its pixels.
std::vector<uint8_t> PictureToRgb(const Picture& picture);

// The colour of the text cursor: the foreground colour of the cell it stands
// on (the text screen's palette is the standard one). Black without text cells.
Rgb CursorColour(const Picture& picture);

} // namespace platform
