// The standard palette and picture-to-RGB conversion.
#include "platform/graphics/palette.h"

namespace platform {

const std::array<Rgb, 16> kStandardPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// In a monochrome picture any non-zero value is lit and the palette map is not consulted.
Rgb PixelColour(const Picture& picture, uint8_t value) {
    if (picture.monochrome)
        return value != 0 ? kMonochromeLit : kStandardPalette[0];
    // The inner mask keeps the value inside the sixteen map entries, the outer one keeps the
    // mapped number inside the standard table; a value of 0x13 reads map entry 3.
    return kStandardPalette[picture.palette[value & 15] & 15];
}

std::vector<uint8_t> PictureToRgb(const Picture& picture) {
    // One entry for each possible byte, so the pixel loop can index with any stored value and does
    // no palette work.
    std::array<Rgb, 256> colours;
    for (int v = 0; v < 256; ++v)
        colours[v] = PixelColour(picture, static_cast<uint8_t>(v));
    const size_t count = static_cast<size_t>(picture.width) * picture.height;
    std::vector<uint8_t> rgb(count * 3);
    for (size_t i = 0; i < count; ++i) {
        const Rgb c = colours[picture.pixels[i]];
        rgb[3 * i] = c.r;
        rgb[3 * i + 1] = c.g;
        rgb[3 * i + 2] = c.b;
    }
    return rgb;
}

} // namespace platform
