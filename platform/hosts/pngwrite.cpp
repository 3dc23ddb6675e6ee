// PNG output through libpng's simplified API.
#include "platform/hosts/pngwrite.h"

#include "platform/export/screenraster.h"
#include "platform/hosts/colourtable.h"

#include <png.h>

#include <cstring>

namespace platform {

namespace {

bool WriteRgb(const std::string& path, const Picture& picture, const std::vector<uint8_t>& rgb, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

bool HasPixels(const Picture& picture, std::string& error) {
    if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0) {
        error = "kein Bild";
        return false;
    }
    return true;
}

// The picture on paper: a graphics mode's pixel values in the print palette,
// a text screen from its cells.
std::vector<uint8_t> PrintRgb(const Picture& picture) {
    if (picture.mode == VideoMode::Text && picture.text != nullptr) {
        ScreenSource source;
        source.text = picture.text;
        return RenderScreenRgb(source, PaletteChoice::Print).rgb;
    }
    const std::array<Rgb, 16> colours = PixelColours(PaletteChoice::Print, picture.monochrome, picture.palette);
    const size_t count = static_cast<size_t>(picture.width) * picture.height;
    std::vector<uint8_t> rgb(3 * count);
    for (size_t i = 0; i < count; ++i) {
        const Rgb c = colours[picture.pixels[i] & 15];
        rgb[3 * i] = c.r;
        rgb[3 * i + 1] = c.g;
        rgb[3 * i + 2] = c.b;
    }
    return rgb;
}

} // namespace

bool WritePicturePng(const std::string& path, const Picture& picture, std::string& error) {
    return HasPixels(picture, error) && WriteRgb(path, picture, PictureToRgb(picture), error);
}

bool WritePicturePng(const std::string& path, const Picture& picture, PaletteChoice palette, std::string& error) {
    if (palette == PaletteChoice::Screen)
        return WritePicturePng(path, picture, error);
    return HasPixels(picture, error) && WriteRgb(path, picture, PrintRgb(picture), error);
}

} // namespace platform
