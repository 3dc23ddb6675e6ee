// PNG output through libpng's simplified API.
#include "platform/hosts/pngwrite.h"

#include "platform/hosts/colourtable.h"

#include <png.h>

#include <cstring>

namespace platform {

bool WritePicturePng(const std::string& path, const Picture& picture, std::string& error) {
    if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0) {
        error = "no picture";
        return false;
    }
    const std::vector<uint8_t> rgb = PictureToRgb(picture);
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

} // namespace platform
