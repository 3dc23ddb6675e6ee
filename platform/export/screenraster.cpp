// The raster of a screen in a palette.
#include "platform/export/screenraster.h"

#include "platform/console/textrender.h"
#include "platform/export/itempixels.h"
#include "platform/fonts/bitmapfont.h"

namespace platform {

namespace {

// Which pixels a bar set last (1), in areas' ink, as the scene paints them.
std::vector<uint8_t> AreaMask(const DisplayList& list) {
    std::vector<uint8_t> mask(static_cast<size_t>(list.width()) * list.height(), 0);
    for (const DrawItem& item : list.items())
        ForEachItemPixel(list, item, [&](int64_t x, int64_t y, uint8_t, WriteMode) {
            // Items are replayed in list order and the last one to set a pixel decides: a line
            // drawn over a bar turns its pixels back to 0. Pixels no item reaches stay 0 and take
            // the line colours.
            mask[static_cast<size_t>(y * list.width() + x)] = item.kind == DrawKind::Bar ? 1 : 0;
        });
    return mask;
}

} // namespace

// The pointer for the shown kind must be set, and a graphics screen needs width x height entries
// in `pixels`. Colours come from those stored pixels; the display list just chooses the table.
RgbPicture RenderScreenRgb(const ScreenSource& source, PaletteChoice palette) {
    RgbPicture picture;
    // Takes a pixel index, not a byte offset: pixel 2 fills bytes 6 to 8. `rgb` must already have
    // its full size.
    auto put = [&picture](size_t index, Rgb c) {
        picture.rgb[3 * index] = c.r;
        picture.rgb[3 * index + 1] = c.g;
        picture.rgb[3 * index + 2] = c.b;
    };
    if (source.shown == ShownScreen::Graphics) {
        picture.width = source.graphics->width();
        picture.height = source.graphics->height();
        const size_t count = static_cast<size_t>(picture.width) * picture.height;
        picture.rgb.resize(3 * count);
        const std::array<Rgb, 16> lines = PixelLineColours(palette, source.monochrome, source.palette_map);
        const std::array<Rgb, 16> areas = PixelColours(palette, source.monochrome, source.palette_map);
        const std::vector<uint8_t> mask =
            source.graphics->width() == picture.width && source.graphics->height() == picture.height
                ? AreaMask(*source.graphics)
                : std::vector<uint8_t>(count, 0);
        // The mask picks the table and the pixel's low four bits the entry, so 0x1F reads entry 15
        // and the index stays within 16.
        for (size_t i = 0; i < count; ++i)
            put(i, (mask[i] ? areas : lines)[source.pixels[i] & 15]);
        return picture;
    }
    picture.width = kTextPixelWidth;
    picture.height = kTextPixelHeight;
    picture.rgb.resize(3 * static_cast<size_t>(picture.width) * picture.height);
    for (int row = 1; row <= kTextRows; ++row) {
        for (int column = 1; column <= kTextColumns; ++column) {
            const Cell cell = source.text->At(column, row);
            const CellColours colours = TextCellColours(palette, cell.attr);
            const uint8_t* glyph = fonts::kCp437Font8x16[cell.ch];
            for (int y = 0; y < kCellHeight; ++y) {
                // Rows and columns count from 1, pixels from 0. Row 2, column 3, y = 5 gives (16 +
                // 5) * 640 + 16 = 13456.
                const size_t start = static_cast<size_t>((row - 1) * kCellHeight + y) * kTextPixelWidth +
                                     static_cast<size_t>((column - 1) * kCellWidth);
                // The top bit is the leftmost pixel: a glyph byte of 0xC0 inks x = 0 and 1.
                for (int x = 0; x < kCellWidth; ++x)
                    put(start + x, (glyph[y] & (0x80 >> x)) ? colours.foreground : colours.background);
            }
        }
    }
    return picture;
}

} // namespace platform
