// The graphics surface as plain memory: indexed pixels of the current mode.
// Viewport, clipping, write modes and text rasterising work on this buffer.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class Framebuffer {
public:
    // Sets the mode's size and clears every pixel to 0.
    void Reset(int width, int height, bool monochrome);

    int width() const { return width_; }
    int height() const { return height_; }
    bool monochrome() const { return monochrome_; }
    const uint8_t* data() const { return pixels_.data(); }
    uint8_t* data() { return pixels_.data(); }

    // Pixel access; callers guarantee 0 <= x < width, 0 <= y < height.
    uint8_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    void Set(int x, int y, uint8_t colour) { pixels_[static_cast<size_t>(y) * width_ + x] = colour; }

private:
    int width_ = 0;
    int height_ = 0;
    bool monochrome_ = false;
    std::vector<uint8_t> pixels_;
};

} // namespace platform
