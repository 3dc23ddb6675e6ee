// Indexed pixel memory of the graphics surface, and its versions.
#include "platform/graphics/framebuffer.h"

#include <cstring>

#include "platform/graphics/sparememory.h"

namespace platform {
namespace {
// Holds the pixels and tells which rows changed. Writers only raise a flag per row; the queries
// call FoldWrittenRows, which turns flags into version numbers to compare. Reset sizes all the
// arrays, so it must precede any write.
struct PixelMemory;
using SparePixels = SpareMemory<std::vector<uint8_t>, PixelMemory>;
} // namespace

Framebuffer::~Framebuffer() { SparePixels::Leave(pixels_); }

void Framebuffer::Reset(int width, int height, bool monochrome) {
    width_ = width;
    height_ = height;
    monochrome_ = monochrome;
    const size_t count = static_cast<size_t>(width) * height;
    SparePixels::Take(pixels_, count);
    pixels_.assign(count, 0);
    for (int i = 0; i < 16; ++i)
        palette_[i] = static_cast<uint8_t>(i);
    written_rows_.assign(static_cast<size_t>(height), 0);
    // The version is raised once and shared by all rows; with the flags cleared, Untouched holds
    // until the next write.
    row_versions_.assign(static_cast<size_t>(height), ++version_);
    reset_version_ = newest_row_version_ = version_;
}

// The index wraps, so 17 means entry 1. Row versions stay as they are: only version() shows a
// palette change.
void Framebuffer::SetPaletteEntry(int index, uint8_t colour) {
    uint8_t& entry = palette_[index & 15];
    if (entry == (colour & 15))
        return;
    entry = colour & 15;
    ++version_;
}

// If a caller saw version 5 and rows 3 and 4 are then written, both get 6.
void Framebuffer::FoldWrittenRows() const {
    const size_t rows = written_rows_.size();
    const uint8_t* flags = written_rows_.data();
    const void* found = rows == 0 ? nullptr : std::memchr(flags, 1, rows);
    if (found == nullptr)
        return;
    // A version above every one given out before, so that a row written after
    // a caller took version() compares as changed.
    newest_row_version_ = ++version_;
    for (size_t y = static_cast<size_t>(static_cast<const uint8_t*>(found) - flags); y < rows; ++y)
        if (written_rows_[y] != 0) {
            written_rows_[y] = 0;
            row_versions_[y] = version_;
        }
}

// With row versions 5, 7, 7, 5 and version 5, the first changed row is 1 and the next unchanged
// one is 3, giving the run 1 to 2.
int Framebuffer::NextRow(int y, uint64_t version, bool changed) const {
    while (y < height_ && (row_versions_[static_cast<size_t>(y)] > version) != changed)
        ++y;
    return y;
}

} // namespace platform
