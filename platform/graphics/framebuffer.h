// The graphics surface as plain memory: indexed pixels of the current mode.
// Viewport, clipping, write modes and text rasterising work on this buffer.
//
// Writes are counted, so that the machine can skip pictures that show nothing
// new and tell a host which rows changed: the framebuffer has a version that
// grows when pixels were written, and every row keeps the version of its last
// write. A pixel write only sets its row's flag (one store, no test); the
// flags become versions when someone asks (version, RowChangedSince).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class Framebuffer {
public:
    Framebuffer() = default;
    Framebuffer(const Framebuffer&) = default;
    Framebuffer& operator=(const Framebuffer&) = default;
    // Leaves its pixel memory to the thread's next framebuffer (sparememory.h).
    ~Framebuffer();

    // Sets the mode's size, clears every pixel to 0 and restores the standard
    // palette; every row counts as changed. Takes the pixel memory a
    // destroyed framebuffer left, when it needs more than it has.
    void Reset(int width, int height, bool monochrome);

    int width() const { return width_; }
    int height() const { return height_; }
    bool monochrome() const { return monochrome_; }
    const uint8_t* data() const { return pixels_.data(); }

    // Pixel access; callers guarantee 0 <= x < width, 0 <= y < height.
    uint8_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    void Set(int x, int y, uint8_t colour) {
        pixels_[static_cast<size_t>(y) * width_ + x] = colour;
        written_rows_[static_cast<size_t>(y)] = 1;
    }

    // How drawing operations write pixels: besides the pixel, they set the
    // flag of the pixel's row (MarkRow). Valid until the next Reset.
    struct Writer {
        uint8_t* pixels;
        uint8_t* written_rows;
        int64_t stride;
        void MarkRow(int64_t y) const { written_rows[y] = 1; }
    };
    Writer BeginWrite() { return Writer{pixels_.data(), written_rows_.data(), width_}; }

    // Grows when pixels were written, at Reset and when a palette entry changes.
    uint64_t version() const {
        FoldWrittenRows();
        return version_;
    }
    // Whether a pixel of row y (0-based) was written after version() was `version`.
    bool RowChangedSince(int y, uint64_t version) const {
        FoldWrittenRows();
        return row_versions_[static_cast<size_t>(y)] > version;
    }
    // Whether no pixel was written since Reset: then every pixel is 0.
    bool Untouched() const { return !AnyRowChangedSince(reset_version_); }
    // Whether any row was written after version() was `version`.
    bool AnyRowChangedSince(uint64_t version) const {
        FoldWrittenRows();
        return newest_row_version_ > version;
    }
    // Calls visit(first, last) for every run of adjacent rows written after
    // version() was `version`, top first.
    template <class Visit>
    void ForEachRunChangedSince(uint64_t version, Visit visit) const {
        if (!AnyRowChangedSince(version))
            return;
        for (int y = NextRow(0, version, true); y < height_;) {
            const int end = NextRow(y, version, false);
            visit(y, end - 1);
            y = NextRow(end, version, true);
        }
    }

    // The palette map of the 16-colour adapters: pixel value i shows standard
    // colour palette()[i] (0 black ... 15 white). Reset makes it the identity;
    // SetBkColor changes entry 0, which is what the background pixels show.
    // Hosts apply it when they turn pixels into colours; monochrome modes ignore it.
    const std::array<uint8_t, 16>& palette() const { return palette_; }
    void SetPaletteEntry(int index, uint8_t colour);

private:
    // Gives the rows written since the last fold a new version.
    void FoldWrittenRows() const;
    // The first row from y on that was written after `version` (changed) or
    // was not (!changed); height() when there is none.
    int NextRow(int y, uint64_t version, bool changed) const;

    int width_ = 0;
    int height_ = 0;
    bool monochrome_ = false;
    std::vector<uint8_t> pixels_;
    std::array<uint8_t, 16> palette_{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // Folding changes no pixel, so the const queries may do it.
    mutable std::vector<uint8_t> written_rows_;  // per row: written since the last fold
    mutable std::vector<uint64_t> row_versions_; // per row: the version of its last write
    mutable uint64_t version_ = 0;
    mutable uint64_t newest_row_version_ = 0; // the highest of row_versions_
    uint64_t reset_version_ = 0;              // version() right after the last Reset
};

} // namespace platform
