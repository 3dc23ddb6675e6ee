// Reading and writing PNG files as RGB with libpng.
#include "tests/support/pngfile.h"

#include <png.h>

namespace testsupport {

bool ReadPngFile(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb) {
    // Cleared before the first step that can fail, so that no failure leaves an earlier picture's
    // data behind.
    width = height = 0;
    rgb.clear();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    // PNG_IMAGE_SIZE depends on the format, which must be set first: 640x400 in RGB needs 768000
    // bytes.
    rgb.resize(PNG_IMAGE_SIZE(image));
    const bool read = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    if (!read) {
        rgb.clear();
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

bool WritePngFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
    // libpng is given no buffer length, so the size must match exactly. The cast makes the whole
    // product a size_t.
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3)
        return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

} // namespace testsupport
