// RGB pictures from the pictures a host receives.
#include "tests/support/rgbimage.h"

#include "platform/hosts/colourtable.h"

#include <cstdio>

namespace platform {
// Stands in the namespace of Rgb because GoogleTest finds PrintTo by argument-dependent lookup.
void PrintTo(const Rgb& colour, std::ostream* out) { *out << testsupport::Describe(colour); }
} // namespace platform

namespace testsupport {

Rgb RgbImage::At(int x, int y) const {
    // At width 640, pixel (10, 2) starts at byte (2 * 640 + 10) * 3 = 3870. The at() calls below
    // check only against the whole buffer, so x must itself be less than width.
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return Rgb{rgb.at(i), rgb.at(i + 1), rgb.at(i + 2)};
}

RgbImage ToRgbImage(const platform::Picture& picture) {
    RgbImage image;
    image.width = picture.width;
    image.height = picture.height;
    image.rgb = platform::PictureToRgb(picture);
    return image;
}

std::string Describe(Rgb colour) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.r, colour.g, colour.b);
    return text;
}

} // namespace testsupport
