// The pixels a display list item sets, as the surface set them: the exporter
// replays the list pixel by pixel to know what the screen shows where XOR
// drawing met other ink, and which texts are still to be seen.
#pragma once

#include "platform/graphics/displaylist.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

// Calls put(x, y, colour, mode) for every pixel `item` of `list` sets, in the
// surface's order; a bar's unlit pixels and a clear are colour 0. A rectangle
// outline sets each pixel once, also in XOR mode; a line visits a pixel as
// often as its raster does.
template <class Put>
void ForEachItemPixel(const DisplayList& list, const DrawItem& item, Put put) {
    const ClipRect clip{item.clip.x1, item.clip.y1, item.clip.x2, item.clip.y2};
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
        fill(item.x1, item.y1, item.x2, item.y2,
             [&](int64_t x, int64_t y) { return ((item.fill[y & 7] << (x & 7)) & 0x80) ? item.colour : uint8_t{0}; });
        break;
    case DrawKind::Clear: fill(item.x1, item.y1, item.x2, item.y2, [](int64_t, int64_t) { return uint8_t{0}; }); break;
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

} // namespace platform
