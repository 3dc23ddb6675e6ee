// Drawing the picture into the window, at most once a frame and only what
// changed. The picture is kept in colour (ColourFrame), converted again only
// in the rows that changed and in those the text cursor comes to or leaves;
// the cursor is drawn into that copy like the rows of the PC's own screen, so
// that it scales with them. A painter then shows those rows: with the
// graphics card's renderer (the changed rows uploaded into a texture, scaled
// by a whole factor and filtered linearly to the window by the card), or in
// software where there is none (a tight integer blitter that writes only the
// screen rows those rows reach, and hands only them to the display).
#pragma once

#include "platform/graphics/palette.h"
#include "platform/host.h"
#include "platform/rowset.h"
#include "platform/settings.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The text cursor as the window shows it: an underline in the two bottom
// pixel rows of its cell, in the colour of the cell's text.
struct CursorMark {
    bool shown = false;
    int column = 1;
    int row = 1;
    Rgb colour{0, 0, 0};
    bool operator==(const CursorMark&) const = default;
};

// The picture in 32-bit colour, at its own resolution, and what of it
// changed at the last update: the rows, and in each the columns from the
// first to the last pixel that differs (a row written with the colours it
// had is no change). A step of a curve changes a few pixels in most rows.
class ColourFrame {
public:
    using PixelOf = uint32_t (*)(Rgb colour, const void* format);
    struct Span {
        int left = 0;
        int right = 0; // one past the last column
    };

    // Converts the rows of `picture` in `rows` (every row when `whole`) and
    // those the cursor leaves or covers, with `pixel_of` giving the pixel of
    // a colour; gives the rows that now differ from before (every row when
    // `whole`), each with its span().
    RowSet Update(const Picture& picture, const RowSet& rows, const CursorMark& cursor, bool whole, PixelOf pixel_of,
                  const void* format);

    int width() const { return width_; }
    int height() const { return height_; }
    const uint32_t* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
    // The columns of row `y` that changed at the last Update, if it did.
    const Span& span(int y) const { return spans_[static_cast<size_t>(y)]; }

private:
    // Colours the pixels of `span` in row `y` from the kept indices.
    void Convert(int y, const Span& span, const uint32_t* colours);
    // The cursor's columns in row `y`, if it covers that row.
    Span CursorSpan(const CursorMark& cursor, int y) const;
    static void AddCursorRows(const CursorMark& cursor, int height, RowSet& rows);

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> indices_; // the picture's pixels as last converted
    std::vector<uint32_t> pixels_;
    std::array<uint32_t, 256> colours_{};
    std::array<Span, RowSet::kMaxRows> spans_{};
    CursorMark cursor_;
};

class WindowPainter {
public:
    virtual ~WindowPainter() = default;
    // Shows `picture`, whose rows in `rows` changed since the last Paint,
    // with the cursor; `whole` draws everything anew (a new size, an
    // exposure, lost textures).
    virtual void Paint(const Picture& picture, const RowSet& rows, const CursorMark& cursor, bool whole) = 0;
    // "renderer" or "software", for the host's own messages and tests.
    virtual const char* name() const = 0;
};

// The painter `settings` ask for: the renderer of a graphics card where
// there is one (a software rasterizer does not count) unless MATHDEMO_DRAW
// says otherwise, else the software blitter.
std::unique_ptr<WindowPainter> MakeWindowPainter(SDL_Window* window, const Settings& settings);

} // namespace platform
