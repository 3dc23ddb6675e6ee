// Pixel values to colours.
#include "platform/hosts/colourtable.h"

#include "platform/console/textscreen.h"

namespace platform {

// Builds a table of all 256 pixel values first, so that converting a picture takes one lookup per
// pixel in either mode.
ColourTable MakeColourTable(const std::array<uint8_t, 16>& palette, bool monochrome) {
    ColourTable table;
    for (int value = 0; value < 256; ++value) {
        // In colour, value 0x13 masks to palette slot 3, and a slot holding 20 masks to standard
        // colour 4, so both indices stay within 0 to 15.
        if (monochrome)
            table[value] = value != 0 ? kMonochromeLit : kStandardPalette[0];
        else
            table[value] = kStandardPalette[palette[value & 15] & 15];
    }
    return table;
}

std::vector<uint8_t> PictureToRgb(const Picture& picture) {
    const ColourTable colours = MakeColourTable(picture);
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

Rgb CursorColour(const Picture& picture) {
    if (picture.text == nullptr)
        return kStandardPalette[0];
    // Attribute 0x1E gives colour 14, without going through the picture's palette.
    return kStandardPalette[picture.text->At(picture.cursor_column, picture.cursor_row).attr & 0x0F];
}

} // namespace platform
