// The display list of the graphics surface: what was drawn since the screen was
// last cleared, in drawing order and in screen coordinates, with the colour,
// write mode and clip rectangle of each item. The framebuffer stays the truth
// for the screen; the list is what a vector picture of the screen is drawn
// from. Replaying the base and the items in order, pixel by pixel, gives the
// framebuffer.
//
// The list stays small and bounded:
//   - clearing the whole screen (ClearDevice, a clear or bar over the whole
//     screen) empties it;
//   - an opaque item (a clear or bar) drops the items just before it that it
//     covers wholly, so that a field erased and written again does not pile up;
//   - items that lie wholly outside their clip rectangle are not kept;
//   - a program that draws without ever clearing fills it up to kItemLimit
//     items or kTextLimit text bytes; then the list folds: the framebuffer as it
//     is becomes the base and the items start again.
#pragma once

#include "platform/graphics/drawstyle.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/lineraster.h"
#include "platform/graphics/styledline.h"
#include "platform/graphics/textgeometry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class DrawKind : uint8_t {
    Line,      // a line in a line pattern and width
    Rectangle, // the outline of a rectangle; each pixel drawn once, also in XOR mode
    Bar,       // a filled rectangle: the fill pattern's lit pixels in `colour`, the others 0
    Clear,     // a rectangle set to pixel value 0 (ClearViewPort)
    Pixel,     // one pixel (PutPixel)
    Text,      // a text: DefaultFont as glyph cells, the stroked fonts as strokes
};

// An inclusive rectangle of screen pixels.
struct PixelRect {
    int16_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
    bool empty() const { return x1 > x2 || y1 > y2; }
    bool Contains(const PixelRect& r) const { return r.x1 >= x1 && r.x2 <= x2 && r.y1 >= y1 && r.y2 <= y2; }
    bool operator==(const PixelRect&) const = default;
};

struct DrawItem {
    DrawKind kind = DrawKind::Line;
    WriteMode mode = WriteMode::Copy;    // Line and Rectangle; every other kind is copied
    uint8_t colour = 0;                  // the pixel value drawn; a Bar's fill colour
    LineWidth width = LineWidth::Normal; // Line, Rectangle
    uint16_t pattern = kSolidPattern;    // Line, Rectangle: the line pattern
    TextFont font = TextFont::Default;   // Text
    TextDirection direction = TextDirection::Horizontal;
    uint8_t text_size = 1;
    // Line: from (x1, y1) to (x2, y2). Rectangle: two opposite corners as given.
    // Bar, Clear: the corners, x1 <= x2 and y1 <= y2, unclipped. Pixel: (x1, y1).
    // Text: the left and top of the text's box, x2 its width along the text and
    // y2 its height across it (see PlacedText).
    int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    PixelRect clip;                            // what the item was clipped to
    PixelRect bounds;                          // the pixels it can have changed, within `clip`
    FillPattern fill{};                        // Bar
    uint32_t text_offset = 0, text_length = 0; // Text: the characters (CP437) in the list's text store
};

class DisplayList {
public:
    static constexpr size_t kItemLimit = size_t{1} << 16;
    static constexpr size_t kTextLimit = size_t{1} << 20;

    DisplayList() = default;
    DisplayList(const DisplayList&) = default;
    DisplayList(DisplayList&&) = default;
    DisplayList& operator=(const DisplayList&) = default;
    DisplayList& operator=(DisplayList&&) = default;
    // Leaves the memory of its items to the thread's next list (sparememory.h).
    ~DisplayList();

    int width() const { return width_; }
    int height() const { return height_; }
    // What the screen held before the first item, one pixel value a pixel, rows
    // top first; empty when it was cleared (all 0).
    const std::vector<uint8_t>& base() const { return base_; }
    const std::vector<DrawItem>& items() const { return items_; }
    // How often the list folded since it started.
    unsigned folds() const { return folds_; }

    std::string_view TextOf(const DrawItem& item) const {
        return std::string_view(text_).substr(item.text_offset, item.text_length);
    }
    // A Text item's placement and style.
    PlacedText PlacedTextOf(const DrawItem& item) const {
        return PlacedText{item.x1,     item.y1, item.x2, item.y2, TextStyle{item.font, item.direction, item.text_size},
                          TextOf(item)};
    }

    // For the surface that records. Starts a list for the framebuffer's mode,
    // with its present pixels as the base unless they are all 0; takes the
    // item memory a destroyed list left, when it has more.
    void Restart(const Framebuffer& framebuffer);
    // The whole screen was cleared to 0.
    void Clear();
    // Before an item is drawn: folds the list when it is full, so that the
    // framebuffer still shows exactly the items recorded so far.
    void MakeRoom(const Framebuffer& framebuffer) {
        if (items_.size() >= kItemLimit || text_.size() >= kTextLimit)
            Fold(framebuffer);
    }
    // After an item was drawn; `item.bounds` must be set (empty bounds: nothing
    // is kept). A Text item's characters are `text`.
    void Add(const DrawItem& item, std::string_view text = {});

private:
    void Fold(const Framebuffer& framebuffer);

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> base_;
    std::vector<DrawItem> items_;
    std::string text_;
    unsigned folds_ = 0;
};

} // namespace platform
