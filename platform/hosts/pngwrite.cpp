// PNG output through libpng's simplified API, as colour-mapped images.
#include "platform/hosts/pngwrite.h"

#include "platform/export/screenraster.h"
#include "platform/hosts/colourtable.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// A picture as indices into a colour map of at most 256 colours.
struct IndexedPicture {
    std::vector<uint8_t> indices;
    std::vector<uint8_t> colour_map; // three bytes an entry
};

void AddColour(std::vector<uint8_t>& map, Rgb c) { map.insert(map.end(), {c.r, c.g, c.b}); }

// A 16-colour picture: the pixel values (modulo 16, as the colour table reads
// them) are the indices.
IndexedPicture FromValues(const Picture& picture, const std::array<Rgb, 16>& colours) {
    IndexedPicture out;
    const size_t count = static_cast<size_t>(picture.width) * picture.height;
    out.indices.resize(count);
    for (size_t i = 0; i < count; ++i)
        out.indices[i] = picture.pixels[i] & 15;
    for (const Rgb& c : colours)
        AddColour(out.colour_map, c);
    return out;
}

// RGB pixels with few colours (a text screen on paper: inks and tints).
IndexedPicture FromRgb(const RgbPicture& rgb) {
    IndexedPicture out;
    std::vector<Rgb> colours;
    const size_t count = static_cast<size_t>(rgb.width) * rgb.height;
    out.indices.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const Rgb c{rgb.rgb[3 * i], rgb.rgb[3 * i + 1], rgb.rgb[3 * i + 2]};
        auto found = std::find(colours.begin(), colours.end(), c);
        if (found == colours.end()) {
            colours.push_back(c);
            found = colours.end() - 1;
        }
        out.indices[i] = static_cast<uint8_t>(found - colours.begin());
    }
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

} // namespace

bool WritePicturePng(const std::string& path, const Picture& picture, PaletteChoice palette, FileFailure& failure) {
    if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0) {
        failure.code = EINVAL;
        return false;
    }
    const IndexedPicture indexed = Indexed(picture, palette);
    WholeFile file;
    if (!file.Open(path, failure))
        return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.flags = PNG_IMAGE_FLAG_FAST;
    image.colormap_entries = static_cast<png_uint_32>(indexed.colour_map.size() / 3);
    errno = 0;
    if (!png_image_write_to_stdio(&image, file.stream(), 0, indexed.indices.data(), 0, indexed.colour_map.data())) {
        failure.code = errno != 0 ? errno : EIO;
        png_image_free(&image);
        return false;
    }
    return file.Commit(failure);
}

} // namespace platform
