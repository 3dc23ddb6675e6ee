// The screen and print palettes.
#include "platform/graphics/printpalette.h"

namespace platform {

namespace {

// The standard colours darkened, each scaled down in all channels until its
// relative luminance is at most 0.18; 0, 7, 8 and 15 are black ink.
constexpr std::array<Rgb, 16> kPrintInks = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0x89, 0x00},
    {0x00, 0x83, 0x83},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0x00},
    {0x55, 0x55, 0xFF},
    {0x2D, 0x86, 0x2D},
    {0x2B, 0x81, 0x81},
    {0xCF, 0x45, 0x45},
    {0xBB, 0x3E, 0xBB},
    {0x79, 0x79, 0x28},
    {0x00, 0x00, 0x00},
}};

// A quarter of the colour on three quarters of paper.
Rgb Tint(Rgb c) {
    auto mix = [](uint8_t v) { return static_cast<uint8_t>((v + 3 * 0xFF + 2) / 4); };
    return Rgb{mix(c.r), mix(c.g), mix(c.b)};
}

} // namespace

Rgb PrintInk(uint8_t standard_colour) { return kPrintInks[standard_colour & 15]; }

std::array<Rgb, 16> PixelColours(PaletteChoice choice, bool monochrome, const std::array<uint8_t, 16>& palette_map) {
    std::array<Rgb, 16> colours;
    for (int v = 0; v < 16; ++v) {
        const uint8_t standard = palette_map[v] & 15;
        if (choice == PaletteChoice::Screen)
            colours[v] = monochrome ? (v != 0 ? kMonochromeLit : kStandardPalette[0]) : kStandardPalette[standard];
        else if (v == 0 || (!monochrome && standard == (palette_map[0] & 15)))
            colours[v] = kPaper;
        else
            colours[v] = monochrome ? PrintInk(15) : PrintInk(standard);
    }
    return colours;
}

CellColours TextCellColours(PaletteChoice choice, uint8_t attribute) {
    const uint8_t fg = attribute & 0x0F, bg = (attribute >> 4) & 0x07;
    if (choice == PaletteChoice::Screen)
        return CellColours{kStandardPalette[fg], kStandardPalette[bg]};
    const Rgb paper = bg == 0 ? kPaper : Tint(kStandardPalette[bg]);
    return CellColours{fg == bg ? paper : PrintInk(fg), paper};
}

} // namespace platform
