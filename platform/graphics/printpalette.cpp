// The screen, print and mono palettes.
#include "platform/graphics/printpalette.h"

#include <cmath>

namespace platform {

namespace {

// Each standard colour brought to the relative luminance of its level
// (kPrintLevelOf): darker colours scaled down in linear light, lighter ones
// mixed with white; levels 0 are black.
constexpr std::array<Rgb, 16> kPrintInks = {{
    {0x00, 0x00, 0x00},
    {0x28, 0x28, 0xAC},
    {0x00, 0x4B, 0x00},
    {0x00, 0xA6, 0xA6},
    {0x85, 0x00, 0x00},
    {0xC0, 0x7E, 0xC0},
    {0x66, 0x31, 0x00},
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0x00},
    {0x30, 0x30, 0x99},
    {0x12, 0x49, 0x12},
    {0x34, 0xA4, 0xA4},
    {0x00, 0x00, 0x00},
    {0x6A, 0x1E, 0x6A},
    {0x9A, 0x9A, 0x30},
    {0x00, 0x00, 0x00},
}};

// The colours of the light level at the dark level, for thin lines.
constexpr std::array<Rgb, 16> kPrintLineInks = {{
    {0x00, 0x00, 0x00},
    {0x28, 0x28, 0xAC},
    {0x00, 0x4B, 0x00},
    {0x00, 0x47, 0x47},
    {0x85, 0x00, 0x00},
    {0x74, 0x00, 0x74},
    {0x66, 0x31, 0x00},
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0x00},
    {0x30, 0x30, 0x99},
    {0x12, 0x49, 0x12},
    {0x11, 0x46, 0x46},
    {0x00, 0x00, 0x00},
    {0x6A, 0x1E, 0x6A},
    {0x41, 0x41, 0x0F},
    {0x00, 0x00, 0x00},
}};

constexpr Rgb kBlackInk{0x00, 0x00, 0x00};

// A quarter of the colour on three quarters of paper.
Rgb Tint(Rgb c) {
    // Adding 2 before dividing by 4 rounds to the nearest value: 0xAA gives (170 + 765 + 2) / 4 =
    // 234, while 0xFF stays 255.
    auto mix = [](uint8_t v) { return static_cast<uint8_t>((v + 3 * 0xFF + 2) / 4); };
    return Rgb{mix(c.r), mix(c.g), mix(c.b)};
}

// Does the work for both areas and thin lines, which differ only in the ink table passed in; the
// Screen choice never reads that table.
std::array<Rgb, 16> Colours(PaletteChoice choice, bool monochrome, const std::array<uint8_t, 16>& palette_map,
                            const std::array<Rgb, 16>& inks) {
    std::array<Rgb, 16> colours;
    for (int v = 0; v < 16; ++v) {
        const uint8_t standard = palette_map[v] & 15;
        // The order of the tests matters: paper is settled before any ink is chosen, so a value
        // mapped to the same standard colour as pixel value 0 vanishes as it does on the screen.
        // If entries 0 and 5 of the map both hold 1, values 0 and 5 both become paper.
        if (choice == PaletteChoice::Screen)
            colours[v] = monochrome ? (v != 0 ? kMonochromeLit : kStandardPalette[0]) : kStandardPalette[standard];
        else if (v == 0 || (!monochrome && standard == (palette_map[0] & 15)))
            colours[v] = kPaper;
        else if (choice == PaletteChoice::Mono || monochrome)
            colours[v] = kBlackInk;
        else
            colours[v] = inks[standard];
    }
    return colours;
}

} // namespace

Rgb PrintInk(uint8_t standard_colour) { return kPrintInks[standard_colour & 15]; }
Rgb PrintLineInk(uint8_t standard_colour) { return kPrintLineInks[standard_colour & 15]; }

// Undoes the sRGB curve for each channel, then takes a weighted sum. The weights add up to 1, so
// white gives 1. Channel values up to 10 fall on the straight part of the curve, since 10 / 255 is
// about 0.039.
double RelativeLuminance(Rgb colour) {
    auto linear = [](uint8_t v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

std::array<Rgb, 16> PixelColours(PaletteChoice choice, bool monochrome, const std::array<uint8_t, 16>& palette_map) {
    return Colours(choice, monochrome, palette_map, kPrintInks);
}

std::array<Rgb, 16> PixelLineColours(PaletteChoice choice, bool monochrome,
                                     const std::array<uint8_t, 16>& palette_map) {
    return Colours(choice, monochrome, palette_map, kPrintLineInks);
}

CellColours TextCellColours(PaletteChoice choice, uint8_t attribute) {
    // Attribute 0x1E splits into character 14 on background 1; 0x9E gives the same pair because
    // bit 7 is masked off.
    const uint8_t fg = attribute & 0x0F, bg = (attribute >> 4) & 0x07;
    if (choice == PaletteChoice::Screen)
        return CellColours{kStandardPalette[fg], kStandardPalette[bg]};
    if (choice == PaletteChoice::Mono) {
        // Equal colours must give equal results here, or text hidden on the screen would show up
        // on paper.
        if (fg == bg)
            return bg == 0 ? CellColours{kPaper, kPaper} : CellColours{kBlackInk, kBlackInk};
        return bg == 0 ? CellColours{kBlackInk, kPaper} : CellColours{kPaper, kBlackInk};
    }
    // The tint starts from the standard screen colour, not from the print ink, which keeps the
    // background light enough for the dark line inks used for the character.
    const Rgb paper = bg == 0 ? kPaper : Tint(kStandardPalette[bg]);
    return CellColours{fg == bg ? paper : PrintLineInk(fg), paper};
}

} // namespace platform
