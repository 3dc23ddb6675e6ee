// The drawing core: state, lines, rectangles, bars and the viewport. Text is in
// surface_text.cpp.
#include "platform/graphics/surface.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

int Saturate(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// Line patterns, one bit per pixel along the line, bit 15 first.
constexpr uint16_t kSolidPattern = 0xFFFF;
constexpr uint16_t kDottedPattern = 0xCCCC; // 2 on, 2 off
constexpr uint16_t kCenterPattern = 0xFE38; // 7 on, 3 off, 3 on, 3 off
constexpr uint16_t kDashedPattern = 0xFFC0; // 10 on, 6 off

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
    viewport_ = ViewPort{0, 0, std::max(GetMaxX(), 0), std::max(GetMaxY(), 0), Clipping::On};
    text_style_ = TextStyle{TextFont::Default, TextDirection::Horizontal, 1};
    horiz_ = HorizJustify::Left;
    vert_ = VertJustify::Top;
}

ClipRect GraphicsSurface::Screen() const { return ClipRect{0, 0, GetMaxX(), GetMaxY()}; }

ClipRect GraphicsSurface::Clip() const {
    if (viewport_.clipping == Clipping::Off)
        return Screen();
    return ClipRect{viewport_.x1, viewport_.y1, viewport_.x2, viewport_.y2};
}

uint8_t GraphicsSurface::Colour(int colour) const {
    const uint8_t c = static_cast<uint8_t>(colour & 15);
    if (framebuffer_.monochrome())
        return c != 0 ? 1 : 0;
    return c;
}

void GraphicsSurface::MoveTo(int x, int y) {
    cp_x_ = x;
    cp_y_ = y;
}

void GraphicsSurface::MoveRel(int dx, int dy) {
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
    return kSolidPattern;
}

namespace {

// Visits the pixels of a styled line of the given width: a thick line is three
// parallel lines, offset across its major axis.
template <class Visit>
void StyledLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const ClipRect& clip, uint16_t pattern,
                LineWidth width, Visit visit) {
    auto plot = [pattern, visit](int64_t x, int64_t y, int64_t k) {
        if ((pattern >> (15 - (k & 15))) & 1) // k >= 0
            visit(x, y);
    };
    RasterLine(x1, y1, x2, y2, clip, plot);
    if (width == LineWidth::Thick) {
        const bool x_major = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
        for (int64_t offset : {int64_t{-1}, int64_t{1}}) {
            const int64_t ox = x_major ? 0 : offset, oy = x_major ? offset : 0;
            RasterLine(x1 + ox, y1 + oy, x2 + ox, y2 + oy, clip, plot);
        }
    }
}

} // namespace

void GraphicsSurface::Line(int x1, int y1, int x2, int y2) {
    const int64_t ax1 = AbsX(x1), ay1 = AbsY(y1), ax2 = AbsX(x2), ay2 = AbsY(y2);
    const ClipRect clip = Clip();
    const uint16_t pattern = LinePattern();
    WithSink(colour_, write_mode_,
             [&](auto sink) { StyledLine(ax1, ay1, ax2, ay2, clip, pattern, line_width_, sink); });
}

void GraphicsSurface::LineTo(int x, int y) {
    Line(cp_x_, cp_y_, x, y);
    MoveTo(x, y);
}

void GraphicsSurface::LineRel(int dx, int dy) {
    const int x = Saturate(int64_t{cp_x_} + dx), y = Saturate(int64_t{cp_y_} + dy);
    Line(cp_x_, cp_y_, x, y);
    MoveTo(x, y);
}

void GraphicsSurface::Rectangle(int x1, int y1, int x2, int y2) {
    // Collect the four edges first so that corners (and degenerate rectangles)
    // are switched only once in XOR mode.
    const int64_t ax1 = AbsX(x1), ay1 = AbsY(y1), ax2 = AbsX(x2), ay2 = AbsY(y2);
    const ClipRect clip = Clip();
    const int64_t stride = framebuffer_.width();
    std::vector<int64_t> pixels;
    auto collect = [&pixels, stride](int64_t x, int64_t y) { pixels.push_back(y * stride + x); };
    const uint16_t pattern = LinePattern();
    StyledLine(ax1, ay1, ax2, ay1, clip, pattern, line_width_, collect);
    StyledLine(ax2, ay1, ax2, ay2, clip, pattern, line_width_, collect);
    StyledLine(ax2, ay2, ax1, ay2, clip, pattern, line_width_, collect);
    StyledLine(ax1, ay2, ax1, ay1, clip, pattern, line_width_, collect);
    std::sort(pixels.begin(), pixels.end());
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
    WithSink(colour_, write_mode_, [&](auto sink) {
        for (int64_t p : pixels)
            sink(p % stride, p / stride);
    });
}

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
        const uint8_t bits = pattern[y & 7];
        writer.MarkRow(y);
        uint8_t* row = writer.pixels + y * writer.stride;
        for (int64_t x = x1; x <= x2; ++x)
            row[x] = ((bits << (x & 7)) & 0x80) ? colour : 0;
    }
}

void GraphicsSurface::Bar(int x1, int y1, int x2, int y2) {
    const FillPattern* pattern = &kSolidFill;
    switch (fill_style_) {
    case FillStyle::Empty: pattern = &kEmptyFill; break;
    case FillStyle::Solid: pattern = &kSolidFill; break;
    case FillStyle::User: pattern = &user_fill_; break;
    default: pattern = &kPatternFills[static_cast<int>(fill_style_) - static_cast<int>(FillStyle::Line)]; break;
    }
    FillRect(AbsX(x1), AbsY(y1), AbsX(x2), AbsY(y2), Clip(), *pattern, fill_colour_);
}

void GraphicsSurface::PutPixel(int x, int y, int colour) {
    const ClipRect clip = Clip();
    const int64_t ax = AbsX(x), ay = AbsY(y);
    if (ax >= clip.x1 && ax <= clip.x2 && ay >= clip.y1 && ay <= clip.y2)
        Sink(Colour(colour))(ax, ay);
}

int GraphicsSurface::GetPixel(int x, int y) const {
    const int64_t ax = AbsX(x), ay = AbsY(y);
    if (ax < 0 || ax > GetMaxX() || ay < 0 || ay > GetMaxY())
        return 0;
    return framebuffer_.At(static_cast<int>(ax), static_cast<int>(ay));
}

void GraphicsSurface::ClearViewPort() {
    FillRect(viewport_.x1, viewport_.y1, viewport_.x2, viewport_.y2, Screen(), kEmptyFill, 0);
    MoveTo(0, 0);
}

void GraphicsSurface::ClearDevice() {
    FillRect(0, 0, GetMaxX(), GetMaxY(), Screen(), kEmptyFill, 0);
    MoveTo(0, 0);
}

void GraphicsSurface::SetColor(int colour) { colour_ = Colour(colour); }

void GraphicsSurface::SetBkColor(int colour) { framebuffer_.SetPaletteEntry(0, static_cast<uint8_t>(colour & 15)); }

void GraphicsSurface::SetLineStyle(LineStyle style, uint16_t user_pattern, LineWidth width) {
    line_style_ = style;
    if (style == LineStyle::UserBit)
        user_pattern_ = user_pattern;
    line_width_ = width;
}

void GraphicsSurface::SetFillStyle(FillStyle style, int colour) {
    fill_style_ = style;
    fill_colour_ = Colour(colour);
}

void GraphicsSurface::SetFillPattern(const FillPattern& pattern, int colour) {
    user_fill_ = pattern;
    SetFillStyle(FillStyle::User, colour);
}

bool GraphicsSurface::SetViewPort(int x1, int y1, int x2, int y2, Clipping clipping) {
    if (x1 < 0 || y1 < 0 || x1 > x2 || y1 > y2 || x2 > GetMaxX() || y2 > GetMaxY())
        return false;
    viewport_ = ViewPort{x1, y1, x2, y2, clipping};
    MoveTo(0, 0);
    return true;
}

} // namespace platform
