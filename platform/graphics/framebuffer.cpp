// Indexed pixel memory of the graphics surface, and its versions.
#include "platform/graphics/framebuffer.h"

#include <cstring>

#include <utility>

namespace platform {
namespace {
// The pixel memory the thread's last destroyed framebuffer left behind.
thread_local std::vector<uint8_t> t_spare_pixels;
} // namespace

Framebuffer::~Framebuffer() {
    if (pixels_.capacity() > t_spare_pixels.capacity())
        t_spare_pixels = std::move(pixels_);
}

void Framebuffer::Reset(int width, int height, bool monochrome) {
    width_ = width;
    height_ = height;
    monochrome_ = monochrome;
    const size_t count = static_cast<size_t>(width) * height;
    if (pixels_.capacity() < count && t_spare_pixels.capacity() >= count)
        pixels_.swap(t_spare_pixels);
    pixels_.assign(count, 0);
    for (int i = 0; i < 16; ++i)
        palette_[i] = static_cast<uint8_t>(i);
    written_rows_.assign(static_cast<size_t>(height), 0);
    row_versions_.assign(static_cast<size_t>(height), ++version_);
    reset_version_ = version_;
}

void Framebuffer::SetPaletteEntry(int index, uint8_t colour) {
    uint8_t& entry = palette_[index & 15];
    if (entry == (colour & 15))
        return;
    entry = colour & 15;
    ++version_;
}

void Framebuffer::FoldWrittenRows() const {
    const size_t rows = written_rows_.size();
    const uint8_t* flags = written_rows_.data();
    const void* found = rows == 0 ? nullptr : std::memchr(flags, 1, rows);
    if (found == nullptr)
        return;
    // A version above every one given out before, so that a row written after
    // a caller took version() compares as changed.
    ++version_;
    for (size_t y = static_cast<size_t>(static_cast<const uint8_t*>(found) - flags); y < rows; ++y)
        if (written_rows_[y] != 0) {
            written_rows_[y] = 0;
            row_versions_[y] = version_;
        }
}

} // namespace platform
