// Styled lines: the line patterns of the line styles and the pixels of a line
// drawn in a pattern and width. The surface draws with these, and the vector
// export finds the same dash runs and pixels with them.
#pragma once

#include "platform/graphics/drawstyle.h"
#include "platform/graphics/lineraster.h"

#include <cstdint>
#include <cstdlib>

namespace platform {

// Line patterns, one bit per pixel along the line, bit 15 first.
inline constexpr uint16_t kSolidPattern = 0xFFFF;
inline constexpr uint16_t kDottedPattern = 0xCCCC; // 2 on, 2 off
inline constexpr uint16_t kCenterPattern = 0xFE38; // 7 on, 3 off, 3 on, 3 off
inline constexpr uint16_t kDashedPattern = 0xFFC0; // 10 on, 6 off

// Whether pixel k (counted from the line's start, k >= 0) is drawn.
inline bool PatternBit(uint16_t pattern, int64_t k) { return (pattern >> (15 - (k & 15))) & 1; }

// Whether the line runs along x (one pixel a column) rather than along y.
inline bool XMajor(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    return std::llabs(x2 - x1) >= std::llabs(y2 - y1);
}

// Visits the pixels of a styled line of the given width: a thick line is three
// parallel lines, offset by one pixel across its major axis.
template <class Visit>
void StyledLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const ClipRect& clip, uint16_t pattern, LineWidth width,
                Visit visit) {
    auto plot = [pattern, visit](int64_t x, int64_t y, int64_t k) {
        if (PatternBit(pattern, k))
            visit(x, y);
    };
    RasterLine(x1, y1, x2, y2, clip, plot);
    if (width == LineWidth::Thick) {
        const bool x_major = XMajor(x1, y1, x2, y2);
        for (int64_t offset : {int64_t{-1}, int64_t{1}}) {
            const int64_t ox = x_major ? 0 : offset, oy = x_major ? offset : 0;
            RasterLine(x1 + ox, y1 + oy, x2 + ox, y2 + oy, clip, plot);
        }
    }
}

} // namespace platform
