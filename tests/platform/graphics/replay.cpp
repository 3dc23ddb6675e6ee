// Pixel replay of the display list, by the exporter's own item replay: the
// tests hold what the exporter believes the screen shows against the surface.
#include "tests/platform/graphics/replay.h"

#include "platform/export/itempixels.h"

namespace exporttest {

using namespace platform;

std::vector<uint8_t> ReplayPixels(const DisplayList& list) {
    const int64_t w = list.width(), h = list.height();
    std::vector<uint8_t> pixels = list.base();
    pixels.resize(static_cast<size_t>(w * h), 0);
    for (const DrawItem& item : list.items())
        ForEachItemPixel(list, item, [&](int64_t x, int64_t y, uint8_t colour, WriteMode mode) {
            uint8_t& p = pixels[static_cast<size_t>(y * w + x)];
            p = mode == WriteMode::Xor ? static_cast<uint8_t>(p ^ colour) : colour;
        });
    return pixels;
}

} // namespace exporttest
