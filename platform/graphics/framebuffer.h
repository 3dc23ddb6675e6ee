// The graphics surface as plain memory: indexed pixels of the current mode.
// Viewport, clipping, write modes and text rasterising work on this buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class Framebuffer {
public:
    // Sets the mode's size, clears every pixel to 0 and restores the standard palette.
    void Reset(int width, int height, bool monochrome);

    int width() const { return width_; }
    int height() const { return height_; }
    bool monochrome() const { return monochrome_; }
    const uint8_t* data() const { return pixels_.data(); }
    uint8_t* data() { return pixels_.data(); }

    // Pixel access; callers guarantee 0 <= x < width, 0 <= y < height.
    uint8_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    void Set(int x, int y, uint8_t colour) { pixels_[static_cast<size_t>(y) * width_ + x] = colour; }

    // The palette map of the 16-colour adapters: pixel value i shows standard
    // colour palette()[i] (0 black ... 15 white). Reset makes it the identity;
    // SetBkColor changes entry 0, which is what the background pixels show.
    // Hosts apply it when they turn pixels into colours; monochrome modes ignore it.
    const std::array<uint8_t, 16>& palette() const { return palette_; }
    void SetPaletteEntry(int index, uint8_t colour) { palette_[index & 15] = colour & 15; }

private:
    int width_ = 0;
    int height_ = 0;
    bool monochrome_ = false;
    std::vector<uint8_t> pixels_;
    std::array<uint8_t, 16> palette_{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
};

} // namespace platform
