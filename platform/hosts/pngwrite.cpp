// PNG output through libpng, as palette images of 1, 2, 4 or 8 bits a pixel.
#include "platform/hosts/pngwrite.h"

#include "platform/export/screenraster.h"
#include "platform/hosts/colourtable.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// A picture as indices into a colour map of at most 256 colours: its own
// pixel values (modulo 16) or indices made for it.
struct IndexedPicture {
    const uint8_t* indices = nullptr;
    uint8_t mask = 0xFF; // applied to each index
    std::vector<uint8_t> made;
    std::vector<uint8_t> colour_map; // three bytes an entry
};

void AddColour(std::vector<uint8_t>& map, Rgb c) { map.insert(map.end(), {c.r, c.g, c.b}); }

// A 16-colour picture: the pixel values (modulo 16, as the colour table reads
// them) are the indices.
IndexedPicture FromValues(const Picture& picture, const std::array<Rgb, 16>& colours) {
    IndexedPicture out;
    out.indices = picture.pixels;
    out.mask = 15;
    for (const Rgb& c : colours)
        AddColour(out.colour_map, c);
    return out;
}

// RGB pixels with few colours (a text screen on paper: inks and tints).
IndexedPicture FromRgb(const RgbPicture& rgb) {
    IndexedPicture out;
    std::vector<Rgb> colours;
    const size_t count = static_cast<size_t>(rgb.width) * rgb.height;
    out.made.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const Rgb c{rgb.rgb[3 * i], rgb.rgb[3 * i + 1], rgb.rgb[3 * i + 2]};
        auto found = std::find(colours.begin(), colours.end(), c);
        if (found == colours.end()) {
            colours.push_back(c);
            found = colours.end() - 1;
        }
        out.made[i] = static_cast<uint8_t>(found - colours.begin());
    }
    out.indices = out.made.data();
    for (const Rgb& c : colours)
        AddColour(out.colour_map, c);
    return out;
}

IndexedPicture Indexed(const Picture& picture, PaletteChoice palette) {
    if (palette == PaletteChoice::Screen) {
        const ColourTable table = MakeColourTable(picture);
        std::array<Rgb, 16> colours;
        std::copy_n(table.begin(), 16, colours.begin());
        return FromValues(picture, colours);
    }
    if (picture.mode == VideoMode::Text && picture.text != nullptr) {
        ScreenSource source;
        source.text = picture.text;
        return FromRgb(RenderScreenRgb(source, palette));
    }
    if (picture.display_list == nullptr)
        return FromValues(picture, PixelLineColours(palette, picture.monochrome, picture.palette));
    ScreenSource source; // bars in the ink of areas, as on paper
    source.shown = ShownScreen::Graphics;
    source.graphics = picture.display_list;
    source.pixels = picture.pixels;
    source.monochrome = picture.monochrome;
    source.palette_map = picture.palette;
    return FromRgb(RenderScreenRgb(source, palette));
}

// What libpng is given, all made before it may jump back on an error, so
// that nothing with a destructor lives in the frames it jumps over.
struct PngRows {
    const IndexedPicture& indexed;
    int width, height, depth;
    std::vector<uint8_t> row;
    std::vector<png_color> colours;
};

// Rows unfiltered and deflated at level 3: the screens are runs of few
// colours and rows that repeat, which this packs smaller than RGB at the
// default level did (100 of the golden set's 101 pictures, a fifth in all)
// in a fraction of its time; run-length coding alone is a little faster but
// misses the repeated rows.
void WriteImage(png_structp png, png_infop info, std::FILE* file, PngRows& rows) {
    png_init_io(png, file);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 3);
    png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
    png_set_IHDR(png, info, static_cast<png_uint_32>(rows.width), static_cast<png_uint_32>(rows.height), rows.depth,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_PLTE(png, info, rows.colours.data(), static_cast<int>(rows.colours.size()));
    png_write_info(png, info);
    const size_t width = static_cast<size_t>(rows.width);
    const int depth = rows.depth, per_byte = 8 / depth;
    const uint8_t mask = rows.indexed.mask;
    uint8_t* row = rows.row.data();
    for (int y = 0; y < rows.height; ++y) {
        const uint8_t* in = rows.indexed.indices + static_cast<size_t>(y) * width;
        if (depth == 4) {
            for (size_t x = 0; x + 1 < width; x += 2)
                row[x / 2] = static_cast<uint8_t>((in[x] & mask) << 4 | (in[x + 1] & mask));
            if (width % 2 != 0)
                row[width / 2] = static_cast<uint8_t>((in[width - 1] & mask) << 4);
        } else {
            std::fill(rows.row.begin(), rows.row.end(), 0);
            for (size_t x = 0; x < width; ++x)
                row[x / per_byte] |=
                    static_cast<uint8_t>((in[x] & mask) << (8 - depth * (1 + static_cast<int>(x % per_byte))));
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
}

// False when libpng fails (it jumps back here).
bool Encode(png_structp png, png_infop info, std::FILE* file, PngRows& rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    WriteImage(png, info, file, rows);
    return true;
}

} // namespace

bool WritePicturePng(const std::string& path, const Picture& picture, PaletteChoice palette, FileFailure& failure) {
    if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0) {
        failure.code = EINVAL;
        return false;
    }
    const IndexedPicture indexed = Indexed(picture, palette);
    const int entries = static_cast<int>(indexed.colour_map.size() / 3);
    PngRows rows{
        indexed, picture.width, picture.height, entries <= 2 ? 1 : entries <= 4 ? 2 : entries <= 16 ? 4 : 8, {}, {}};
    rows.row.resize((static_cast<size_t>(picture.width) * rows.depth + 7) / 8);
    for (int i = 0; i < entries; ++i)
        rows.colours.push_back(
            png_color{indexed.colour_map[3 * i], indexed.colour_map[3 * i + 1], indexed.colour_map[3 * i + 2]});
    WholeFile file;
    if (!file.Open(path, failure))
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        failure.code = ENOMEM;
        return false;
    }
    errno = 0;
    const bool encoded = Encode(png, info, file.stream(), rows);
    png_destroy_write_struct(&png, &info);
    if (!encoded) {
        failure.code = errno != 0 ? errno : EIO;
        return false;
    }
    return file.Commit(failure);
}

} // namespace platform
