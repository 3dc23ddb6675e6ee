// Pixel replay of the display list.
#include "tests/platform/graphics/replay.h"

#include <algorithm>

namespace exporttest {

using namespace platform;

std::vector<uint8_t> ReplayPixels(const DisplayList& list) {
    const int64_t w = list.width(), h = list.height();
    std::vector<uint8_t> pixels = list.base();
    pixels.resize(static_cast<size_t>(w * h), 0);
    for (const DrawItem& item : list.items()) {
        const ClipRect clip{item.clip.x1, item.clip.y1, item.clip.x2, item.clip.y2};
        auto put = [&](int64_t x, int64_t y, uint8_t colour, WriteMode mode) {
            uint8_t& p = pixels[static_cast<size_t>(y * w + x)];
            p = mode == WriteMode::Xor ? static_cast<uint8_t>(p ^ colour) : colour;
        };
        auto fill = [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2, auto colour_at) {
            for (int64_t y = std::max(y1, clip.y1); y <= std::min(y2, clip.y2); ++y)
                for (int64_t x = std::max(x1, clip.x1); x <= std::min(x2, clip.x2); ++x)
                    put(x, y, colour_at(x, y), WriteMode::Copy);
        };
        switch (item.kind) {
        case DrawKind::Line:
            StyledLine(item.x1, item.y1, item.x2, item.y2, clip, item.pattern, item.width,
                       [&](int64_t x, int64_t y) { put(x, y, item.colour, item.mode); });
            break;
        case DrawKind::Rectangle: {
            std::vector<std::pair<int64_t, int64_t>> outline;
            auto collect = [&outline](int64_t x, int64_t y) { outline.emplace_back(y, x); };
            StyledLine(item.x1, item.y1, item.x2, item.y1, clip, item.pattern, item.width, collect);
            StyledLine(item.x2, item.y1, item.x2, item.y2, clip, item.pattern, item.width, collect);
            StyledLine(item.x2, item.y2, item.x1, item.y2, clip, item.pattern, item.width, collect);
            StyledLine(item.x1, item.y2, item.x1, item.y1, clip, item.pattern, item.width, collect);
            std::sort(outline.begin(), outline.end());
            outline.erase(std::unique(outline.begin(), outline.end()), outline.end());
            for (auto [y, x] : outline)
                put(x, y, item.colour, item.mode);
            break;
        }
        case DrawKind::Bar:
            fill(item.x1, item.y1, item.x2, item.y2, [&](int64_t x, int64_t y) {
                return ((item.fill[y & 7] << (x & 7)) & 0x80) ? item.colour : uint8_t{0};
            });
            break;
        case DrawKind::Clear:
            fill(item.x1, item.y1, item.x2, item.y2, [](int64_t, int64_t) { return uint8_t{0}; });
            break;
        case DrawKind::Pixel:
            fill(item.x1, item.y1, item.x1, item.y1, [&](int64_t, int64_t) { return item.colour; });
            break;
        case DrawKind::Text: {
            const PlacedText placed = list.PlacedTextOf(item);
            if (!StrokeFontOf(placed.style.font)) {
                ForEachGlyphRect(placed, [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
                    fill(x1, y1, x2, y2, [&](int64_t, int64_t) { return item.colour; });
                });
            } else {
                ForEachStrokeSegment(placed, [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
                    RasterLine(x1, y1, x2, y2, clip,
                               [&](int64_t x, int64_t y, int64_t) { put(x, y, item.colour, WriteMode::Copy); });
                });
            }
            break;
        }
        }
    }
    return pixels;
}

} // namespace exporttest
