// Helpers for the pixel tests of the graphics surface: a small framebuffer with
// a surface on it, and pixel sets to compare drawings with.
#pragma once

#include "platform/graphics/framebuffer.h"
#include "platform/graphics/surface.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace platform::testing {

using Pixels = std::set<std::pair<int, int>>; // (x, y) of the nonzero pixels

struct SmallScreen {
    explicit SmallScreen(int width = 64, int height = 48, bool monochrome = false) {
        framebuffer.Reset(width, height, monochrome);
        surface.Reset();
    }
    Pixels Lit() const {
        Pixels lit;
        for (int y = 0; y < framebuffer.height(); ++y)
            for (int x = 0; x < framebuffer.width(); ++x)
                if (framebuffer.At(x, y) != 0)
                    lit.insert({x, y});
        return lit;
    }
    std::vector<uint8_t> Snapshot() const {
        return std::vector<uint8_t>(framebuffer.data(),
                                    framebuffer.data() + framebuffer.width() * framebuffer.height());
    }
    // The pixels of row y from x1 to x2 as '#' (nonzero) and '.'.
    std::string Row(int y, int x1, int x2) const {
        std::string s;
        for (int x = x1; x <= x2; ++x)
            s += framebuffer.At(x, y) ? '#' : '.';
        return s;
    }

    Framebuffer framebuffer;
    GraphicsSurface surface{framebuffer};
};

inline Pixels Shifted(const Pixels& pixels, int dx, int dy) {
    Pixels out;
    for (auto [x, y] : pixels)
        out.insert({x + dx, y + dy});
    return out;
}

struct Box {
    int x1, y1, x2, y2;
    bool operator==(const Box&) const = default;
};

inline Box BoundingBox(const Pixels& pixels) {
    Box b{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    for (auto [x, y] : pixels) {
        b.x1 = std::min(b.x1, x);
        b.y1 = std::min(b.y1, y);
        b.x2 = std::max(b.x2, x);
        b.y2 = std::max(b.y2, y);
    }
    return b;
}

} // namespace platform::testing
