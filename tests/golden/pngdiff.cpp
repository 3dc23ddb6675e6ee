// golden_pngdiff EXPECTED ACTUAL: says in one line how two PNG dumps that
// differ in their bytes differ in their pixels: not at all (only the encoding
// changed), in the picture size, or in how many pixels, where, and the colours
// of the first one.
#include "tests/support/pngfile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace pngdiff {
namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb; // three bytes per pixel, rows top first
};

std::string Colour(const Picture& picture, size_t pixel) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", picture.rgb[3 * pixel], picture.rgb[3 * pixel + 1],
                  picture.rgb[3 * pixel + 2]);
    return text;
}

std::string Compare(const Picture& expected, const Picture& actual) {
    if (expected.width != actual.width || expected.height != actual.height)
        return "the picture is " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + ", expected " +
               std::to_string(expected.width) + "x" + std::to_string(expected.height);
    long count = 0;
    size_t first = 0;
    int left = expected.width, top = expected.height, right = -1, bottom = -1;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x) {
            const size_t pixel = static_cast<size_t>(y) * expected.width + x;
            if (std::memcmp(&expected.rgb[3 * pixel], &actual.rgb[3 * pixel], 3) == 0)
                continue;
            if (count++ == 0)
                first = pixel;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    if (count == 0)
        return "the pixels are the same, only the encoding differs";
    const int x = static_cast<int>(first % expected.width), y = static_cast<int>(first / expected.width);
    return std::to_string(count) + " of " + std::to_string(expected.width) + "x" + std::to_string(expected.height) +
           " pixels differ, within (" + std::to_string(left) + "," + std::to_string(top) + ")-(" +
           std::to_string(right) + "," + std::to_string(bottom) + "); the first at (" + std::to_string(x) + "," +
           std::to_string(y) + ") is " + Colour(actual, first) + ", expected " + Colour(expected, first);
}

} // namespace
} // namespace pngdiff

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s EXPECTED.png ACTUAL.png\n", argv[0]);
        return 2;
    }
    pngdiff::Picture expected, actual;
    if (!testsupport::LoadPng(argv[1], expected)) {
        std::printf("the expected file is no readable PNG\n");
        return 0;
    }
    if (!testsupport::LoadPng(argv[2], actual)) {
        std::printf("the actual file is no readable PNG\n");
        return 0;
    }
    std::printf("%s\n", pngdiff::Compare(expected, actual).c_str());
    return 0;
}
