// The drawing core: state, lines, rectangles, bars and the viewport, and what
// each of them records in the display list. Text is in surface_text.cpp.
#include "platform/graphics/surface.h"

#include "platform/graphics/styledline.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// Clamps instead of wrapping, so a position pushed past INT_MAX stays at INT_MAX.
int Saturate(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

constexpr FillPattern kEmptyFill{0, 0, 0, 0, 0, 0, 0, 0};
constexpr FillPattern kSolidFill{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The patterns of FillStyle::Line .. FillStyle::CloseDot, in enum order.
constexpr FillPattern kPatternFills[] = {
    {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // horizontal bands
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // thin /
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81}, // thick /
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81}, // thick backslash
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // thin backslash
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88}, // grid
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // diagonal cross
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33}, // interleaved
    {0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00}, // sparse dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00}, // dense dots
};

} // namespace

GraphicsSurface::GraphicsSurface(Framebuffer& framebuffer) : framebuffer_(framebuffer) { Reset(); }

// Puts the drawing state back to its defaults without touching the pixels; only palette entry 0
// changes in the framebuffer. A display list being recorded starts over, so earlier items do not
// survive.
void GraphicsSurface::Reset() {
    const uint8_t max_colour = static_cast<uint8_t>(GetMaxColor());
    cp_x_ = cp_y_ = 0;
    colour_ = max_colour;
    framebuffer_.SetPaletteEntry(0, 0);
    line_style_ = LineStyle::Solid;
    user_pattern_ = kSolidPattern;
    line_width_ = LineWidth::Normal;
    fill_style_ = FillStyle::Solid;
    user_fill_ = kSolidFill;
    fill_colour_ = max_colour;
    write_mode_ = WriteMode::Copy;
    // The lower limit of 0 keeps the right and bottom edges from falling before the left and top
    // ones when GetMaxX or GetMaxY is negative.
    viewport_ = ViewPort{0, 0, std::max(GetMaxX(), 0), std::max(GetMaxY(), 0), Clipping::On};
    text_style_ = TextStyle{TextFont::Default, TextDirection::Horizontal, 1};
    horiz_ = HorizJustify::Left;
    vert_ = VertJustify::Top;
    if (recording_ == Recording::On)
        list_.Restart(framebuffer_);
}

void GraphicsSurface::SetRecording(Recording recording) {
    // Asking for the present state again must change nothing, or a list in progress would be
    // restarted and its items lost.
    if (recording == recording_)
        return;
    recording_ = recording;
    if (recording == Recording::On)
        list_.Restart(framebuffer_);
    else
        list_.Clear();
}

// Fills in what all kinds of item share. The caller adds the coordinates and style, and Record
// sets the bounds. The narrowing casts rely on the clip rectangle lying within the screen.
DrawItem GraphicsSurface::Item(DrawKind kind, uint8_t colour, const ClipRect& clip) const {
    DrawItem item;
    item.kind = kind;
    item.colour = colour;
    item.clip = PixelRect{static_cast<int16_t>(clip.x1), static_cast<int16_t>(clip.y1), static_cast<int16_t>(clip.x2),
                          static_cast<int16_t>(clip.y2)};
    return item;
}

// Stores the item with bounds cut down to the visible part of `reach`: a reach of -5 to 20 under a
// clip of 0 to 9 is kept as 0 to 9. The item's own coordinates stay unclipped.
void GraphicsSurface::Record(DrawItem& item, const ClipRect& reach, std::string_view text) {
    if (reach.x1 > item.clip.x2 || reach.y1 > item.clip.y2 || reach.x2 < item.clip.x1 || reach.y2 < item.clip.y1)
        return; // wholly clipped away
    // The clip rectangle lies within the screen, whose sides fit int16_t.
    item.bounds = PixelRect{static_cast<int16_t>(std::max<int64_t>(reach.x1, item.clip.x1)),
                            static_cast<int16_t>(std::max<int64_t>(reach.y1, item.clip.y1)),
                            static_cast<int16_t>(std::min<int64_t>(reach.x2, item.clip.x2)),
                            static_cast<int16_t>(std::min<int64_t>(reach.y2, item.clip.y2))};
    list_.Add(item, text);
}

ClipRect GraphicsSurface::Screen() const { return ClipRect{0, 0, GetMaxX(), GetMaxY()}; }

// With clipping off the limit is the whole screen rather than none, which is what keeps line and
// pixel writes inside the framebuffer.
ClipRect GraphicsSurface::Clip() const {
    if (viewport_.clipping == Clipping::Off)
        return Screen();
    return ClipRect{viewport_.x1, viewport_.y1, viewport_.x2, viewport_.y2};
}

// Wraps out-of-range numbers to four bits, so 16 becomes 0. In monochrome the mask comes first, so
// 16 is dark there while 17 is lit.
uint8_t GraphicsSurface::Colour(int colour) const {
    const uint8_t c = static_cast<uint8_t>(colour & 15);
    if (framebuffer_.monochrome())
        return c != 0 ? 1 : 0;
    return c;
}

// The position is relative to the viewport and is not checked against it; Line converts it to
// screen coordinates when it is used.
void GraphicsSurface::MoveTo(int x, int y) {
    cp_x_ = x;
    cp_y_ = y;
}

void GraphicsSurface::MoveRel(int dx, int dy) {
    // The sum is formed in 64 bits, since an int addition could overflow before Saturate sees it.
    cp_x_ = Saturate(int64_t{cp_x_} + dx);
    cp_y_ = Saturate(int64_t{cp_y_} + dy);
}

uint16_t GraphicsSurface::LinePattern() const {
    switch (line_style_) {
    case LineStyle::Solid: return kSolidPattern;
    case LineStyle::Dotted: return kDottedPattern;
    case LineStyle::Center: return kCenterPattern;
    case LineStyle::Dashed: return kDashedPattern;
    case LineStyle::UserBit: return user_pattern_;
    }
    // Reached only if line_style_ holds a value outside the enumeration; such a line is drawn
    // solid.
    return kSolidPattern;
}

namespace {

// The pixels a line or rectangle outline from (x1, y1) to (x2, y2) can reach.
ClipRect LineReach(int64_t x1, int64_t y1, int64_t x2, int64_t y2, LineWidth width) {
    // A thick line is really offset across its major axis only. Growing both axes gives a bound
    // that also holds for a rectangle, whose edges run in both directions.
    const int64_t grow = width == LineWidth::Thick ? 1 : 0;
    return ClipRect{std::min(x1, x2) - grow, std::min(y1, y2) - grow, std::max(x1, x2) + grow, std::max(y1, y2) + grow};
}

} // namespace

// Takes screen coordinates, but reads colour, write mode and width from the current state, so it
// has to run before any of these change after the drawing.
void GraphicsSurface::RecordStroke(DrawKind kind, int64_t x1, int64_t y1, int64_t x2, int64_t y2, const ClipRect& clip,
                                   uint16_t pattern) {
    DrawItem item = Item(kind, colour_, clip);
    item.mode = write_mode_;
    item.width = line_width_;
    item.pattern = pattern;
    item.x1 = x1, item.y1 = y1, item.x2 = x2, item.y2 = y2;
    Record(item, LineReach(x1, y1, x2, y2, line_width_));
}

void GraphicsSurface::Line(int x1, int y1, int x2, int y2) {
    // Screen coordinates are held in 64 bits, leaving room for the viewport offset and for the
    // differences the rasteriser takes.
    const int64_t ax1 = AbsX(x1), ay1 = AbsY(y1), ax2 = AbsX(x2), ay2 = AbsY(y2);
    const ClipRect clip = Clip();
    const uint16_t pattern = LinePattern();
    // BeginItem comes before the first pixel is written and its answer is kept, because the item
    // is recorded only after the drawing. The other recorded drawing methods use the same order.
    const bool recorded = BeginItem();
    // The lambda is generic, so StyledLine is compiled for each type of sink and the write mode is
    // not tested again for every pixel.
    WithSink(colour_, write_mode_,
             [&](auto sink) { StyledLine(ax1, ay1, ax2, ay2, clip, pattern, line_width_, sink); });
    if (recorded)
        RecordStroke(DrawKind::Line, ax1, ay1, ax2, ay2, clip, pattern);
}

// The position moves to the end point even if the whole line was clipped away.
void GraphicsSurface::LineTo(int x, int y) {
    Line(cp_x_, cp_y_, x, y);
    MoveTo(x, y);
}

void GraphicsSurface::LineRel(int dx, int dy) {
    // The end point is worked out once, so the line drawn and the new position agree even when the
    // sum saturates.
    const int x = Saturate(int64_t{cp_x_} + dx), y = Saturate(int64_t{cp_y_} + dy);
    Line(cp_x_, cp_y_, x, y);
    MoveTo(x, y);
}

void GraphicsSurface::Rectangle(int x1, int y1, int x2, int y2) {
    const int64_t ax1 = AbsX(x1), ay1 = AbsY(y1), ax2 = AbsX(x2), ay2 = AbsY(y2);
    const ClipRect clip = Clip();
    const uint16_t pattern = LinePattern();
    const bool recorded = BeginItem();
    if (write_mode_ == WriteMode::Copy) {
        // A pixel the edges share is simply written twice.
        const auto sink = Sink(colour_);
        // The edges go round the outline, each starting where the one before ended. The line
        // pattern starts afresh at every corner, so swapping the ends of an edge would shift its
        // dashes.
        StyledLine(ax1, ay1, ax2, ay1, clip, pattern, line_width_, sink);
        StyledLine(ax2, ay1, ax2, ay2, clip, pattern, line_width_, sink);
        StyledLine(ax2, ay2, ax1, ay2, clip, pattern, line_width_, sink);
        StyledLine(ax1, ay2, ax1, ay1, clip, pattern, line_width_, sink);
        if (recorded)
            RecordStroke(DrawKind::Rectangle, ax1, ay1, ax2, ay2, clip, pattern);
        return;
    }
    // In XOR mode the four edges are collected first, so that corners (and
    // degenerate rectangles) are switched only once.
    const int64_t stride = framebuffer_.width();
    std::vector<int64_t> pixels;
    // Packs a pixel into one number that sorts by row. With a stride of 640, (5, 2) becomes 1285,
    // and 1285 % 640 and 1285 / 640 give 5 and 2 back. This needs x within 0 to stride - 1, which
    // the clip rectangle ensures.
    auto collect = [&pixels, stride](int64_t x, int64_t y) { pixels.push_back(y * stride + x); };
    StyledLine(ax1, ay1, ax2, ay1, clip, pattern, line_width_, collect);
    StyledLine(ax2, ay1, ax2, ay2, clip, pattern, line_width_, collect);
    StyledLine(ax2, ay2, ax1, ay2, clip, pattern, line_width_, collect);
    StyledLine(ax1, ay2, ax1, ay1, clip, pattern, line_width_, collect);
    // std::unique drops only neighbouring duplicates, so the sort must come first. A pixel left in
    // twice would be switched back by the second XOR.
    std::sort(pixels.begin(), pixels.end());
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
    const auto sink = Sink<WriteMode::Xor>(colour_);
    for (int64_t p : pixels)
        sink(p % stride, p / stride);
    if (recorded)
        RecordStroke(DrawKind::Rectangle, ax1, ay1, ax2, ay2, clip, pattern);
}

// Takes the corners in any order and replaces every pixel of the clipped area: pattern bits that
// are off write 0 instead of leaving the old pixel. The current write mode plays no part.
void GraphicsSurface::FillRect(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const ClipRect& clip,
                               const FillPattern& pattern, uint8_t colour) {
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    x1 = std::max(x1, clip.x1);
    y1 = std::max(y1, clip.y1);
    x2 = std::min(x2, clip.x2);
    y2 = std::min(y2, clip.y2);
    if (x1 > x2 || y1 > y2)
        return; // nothing of it inside the clip rectangle
    const Framebuffer::Writer writer = framebuffer_.BeginWrite();
    for (int64_t y = y1; y <= y2; ++y) {
        // The pattern is tied to screen coordinates, not to the corner of the rectangle, so bars
        // that touch continue each other's pattern.
        const uint8_t bits = pattern[y & 7];
        writer.MarkRow(y);
        uint8_t* row = writer.pixels + y * writer.stride;
        // Rows of an empty or solid pattern (clears, solid bars) are one block.
        if (bits == 0x00 || bits == 0xFF) {
            // Both ends are inclusive, hence the + 1; the clipping above guarantees a length of at
            // least 1.
            std::memset(row + x1, bits == 0 ? 0 : colour, static_cast<size_t>(x2 - x1 + 1));
            continue;
        }
        // Bit 7 is the leftmost pixel of each group of eight. With bits 0x88, x = 4 shifts to
        // 0x880, whose 0x80 bit is set, while x = 1 gives 0x110, where it is clear.
        for (int64_t x = x1; x <= x2; ++x)
            row[x] = ((bits << (x & 7)) & 0x80) ? colour : 0;
    }
}

// Orders the corners again because FillRect swaps only its own copies; the bounds test in Record
// needs the smaller coordinates first.
void GraphicsSurface::RecordFill(DrawKind kind, int64_t x1, int64_t y1, int64_t x2, int64_t y2, const ClipRect& clip,
                                 const FillPattern& pattern, uint8_t colour) {
    DrawItem item = Item(kind, colour, clip);
    item.x1 = std::min(x1, x2), item.y1 = std::min(y1, y2), item.x2 = std::max(x1, x2), item.y2 = std::max(y1, y2);
    item.fill = pattern;
    Record(item, ClipRect{item.x1, item.y1, item.x2, item.y2});
}

void GraphicsSurface::Bar(int x1, int y1, int x2, int y2) {
    const FillPattern* pattern = &kSolidFill;
    switch (fill_style_) {
    case FillStyle::Empty: pattern = &kEmptyFill; break;
    case FillStyle::Solid: pattern = &kSolidFill; break;
    case FillStyle::User: pattern = &user_fill_; break;
    // The table starts at FillStyle::Line, so that style has index 0. A new style between Line and
    // CloseDot needs a table row at the matching place.
    default: pattern = &kPatternFills[static_cast<int>(fill_style_) - static_cast<int>(FillStyle::Line)]; break;
    }
    const int64_t ax1 = AbsX(x1), ay1 = AbsY(y1), ax2 = AbsX(x2), ay2 = AbsY(y2);
    const ClipRect clip = Clip();
    const bool recorded = BeginItem();
    FillRect(ax1, ay1, ax2, ay2, clip, *pattern, fill_colour_);
    if (recorded)
        RecordFill(DrawKind::Bar, ax1, ay1, ax2, ay2, clip, *pattern, fill_colour_);
}

// Copies the colour whatever the write mode is, and leaves the current position alone. The clip
// test comes before BeginItem, so a pixel outside starts no item.
void GraphicsSurface::PutPixel(int x, int y, int colour) {
    const ClipRect clip = Clip();
    const int64_t ax = AbsX(x), ay = AbsY(y);
    if (ax >= clip.x1 && ax <= clip.x2 && ay >= clip.y1 && ay <= clip.y2) {
        const bool recorded = BeginItem();
        Sink(Colour(colour))(ax, ay);
        if (recorded) {
            DrawItem item = Item(DrawKind::Pixel, Colour(colour), clip);
            item.x1 = ax, item.y1 = ay;
            Record(item, ClipRect{ax, ay, ax, ay});
        }
    }
}

// Checks against the screen and not the viewport, so pixels beside the viewport can be read
// through negative coordinates. The result is the stored pixel value, not the colour the palette
// maps it to.
int GraphicsSurface::GetPixel(int x, int y) const {
    const int64_t ax = AbsX(x), ay = AbsY(y);
    if (ax < 0 || ax > GetMaxX() || ay < 0 || ay > GetMaxY())
        return 0;
    return framebuffer_.At(static_cast<int>(ax), static_cast<int>(ay));
}

void GraphicsSurface::ClearViewPort() {
    const bool recorded = BeginItem();
    // Clears the viewport's rectangle by its screen coordinates, even when its clipping is off.
    FillRect(viewport_.x1, viewport_.y1, viewport_.x2, viewport_.y2, Screen(), kEmptyFill, 0);
    if (recorded)
        RecordFill(DrawKind::Clear, viewport_.x1, viewport_.y1, viewport_.x2, viewport_.y2, Screen(), kEmptyFill, 0);
    MoveTo(0, 0);
}

// The viewport and the drawing styles stay as they are. Nothing recorded earlier can still be
// visible, so the list is emptied instead of gaining a clear item.
void GraphicsSurface::ClearDevice() {
    FillRect(0, 0, GetMaxX(), GetMaxY(), Screen(), kEmptyFill, 0);
    if (recording_ == Recording::On)
        list_.Clear();
    MoveTo(0, 0);
}

void GraphicsSurface::SetColor(int colour) { colour_ = Colour(colour); }

// Remaps pixel value 0 without rewriting pixels, so everything already drawn in value 0 changes
// colour as well.
void GraphicsSurface::SetBkColor(int colour) { framebuffer_.SetPaletteEntry(0, static_cast<uint8_t>(colour & 15)); }

void GraphicsSurface::SetLineStyle(LineStyle style, uint16_t user_pattern, LineWidth width) {
    line_style_ = style;
    // For the other styles the argument is ignored and the last user pattern is kept.
    if (style == LineStyle::UserBit)
        user_pattern_ = user_pattern;
    line_width_ = width;
}

void GraphicsSurface::SetFillStyle(FillStyle style, int colour) {
    fill_style_ = style;
    fill_colour_ = Colour(colour);
}

// The pattern is copied into the surface's own field, to which Bar points when the style is User.
void GraphicsSurface::SetFillPattern(const FillPattern& pattern, int colour) {
    user_fill_ = pattern;
    SetFillStyle(FillStyle::User, colour);
}

// Takes screen coordinates, not ones relative to the present viewport. A refused rectangle leaves
// both the viewport and the current position unchanged; a single pixel, with x1 = x2 and y1 = y2,
// is accepted.
bool GraphicsSurface::SetViewPort(int x1, int y1, int x2, int y2, Clipping clipping) {
    if (x1 < 0 || y1 < 0 || x1 > x2 || y1 > y2 || x2 > GetMaxX() || y2 > GetMaxY())
        return false;
    viewport_ = ViewPort{x1, y1, x2, y2, clipping};
    MoveTo(0, 0);
    return true;
}

} // namespace platform
