// Text screen to pixels with the 8x16 bitmap font.
#include "platform/console/textrender.h"

#include "platform/fonts/bitmapfont.h"

#include <cstddef>

namespace platform {

// Paints cells as palette indices, one byte per pixel. RenderTextScreen sizes the buffer and then
// paints every row through RenderTextRow, which writes without checking the size.
void RenderTextRow(const TextScreen& screen, int row, std::vector<uint8_t>& pixels) {
    for (int column = 1; column <= kTextColumns; ++column) {
        const Cell cell = screen.At(column, row);
        const uint8_t fg = cell.attr & 0x0F;
        const uint8_t bg = (cell.attr >> 4) & 0x07;
        const uint8_t* glyph = fonts::kCp437Font8x16[cell.ch];
        // Column 2 of row 2 starts at 16 * 640 + 8 = 10248.
        uint8_t* out =
            pixels.data() + static_cast<size_t>((row - 1) * kCellHeight) * kTextPixelWidth + (column - 1) * kCellWidth;
        for (int y = 0; y < kCellHeight; ++y, out += kTextPixelWidth) {
            const uint8_t bits = glyph[y];
            // The highest bit of a glyph byte is the leftmost pixel.
            for (int x = 0; x < kCellWidth; ++x)
                out[x] = (bits & (0x80 >> x)) ? fg : bg;
        }
    }
}

void RenderTextScreen(const TextScreen& screen, std::vector<uint8_t>& pixels) {
    pixels.resize(static_cast<size_t>(kTextPixelWidth) * kTextPixelHeight);
    for (int row = 1; row <= kTextRows; ++row)
        RenderTextRow(screen, row, pixels);
}

} // namespace platform
