// Text on the graphics surface: the 8x8 bitmap DefaultFont magnified to the text
// size and the stroked fonts, horizontal or turned 90 degrees counter-clockwise
// (reading upwards), placed by the justification.
//
// A text occupies a box of TextWidth x TextHeight pixels (turned for vertical
// text). The justification puts the box's left, centre or right and its top,
// centre or bottom on the given point, the right and bottom edges inclusively.
// Where the glyph pixels and strokes go is in textgeometry.h.
#include "platform/graphics/surface.h"
#include "platform/graphics/textgeometry.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace platform {

namespace {

int ClampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

} // namespace

void GraphicsSurface::SetTextStyle(TextFont font, TextDirection direction, int size) {
    text_style_ = TextStyle{font, direction, std::clamp(size, 1, 10)};
}

void GraphicsSurface::SetTextJustify(HorizJustify horiz, VertJustify vert) {
    horiz_ = horiz;
    vert_ = vert;
}

int GraphicsSurface::TextWidth(std::string_view text) const { return ClampToInt(TextWidth64(text_style_, text)); }

int GraphicsSurface::TextHeight(std::string_view) const { return ClampToInt(TextHeight64(text_style_)); }

void GraphicsSurface::OutText(std::string_view text) {
    DrawText(cp_x_, cp_y_, text);
    if (text_style_.direction == TextDirection::Horizontal && horiz_ == HorizJustify::Left)
        cp_x_ = ClampToInt(int64_t{cp_x_} + TextWidth64(text_style_, text));
}

void GraphicsSurface::OutTextXY(int x, int y, std::string_view text) { DrawText(x, y, text); }

void GraphicsSurface::DrawText(int x, int y, std::string_view text) {
    const int64_t width = TextWidth64(text_style_, text), height = TextHeight64(text_style_);
    const bool horizontal = text_style_.direction == TextDirection::Horizontal;
    const int64_t box_w = horizontal ? width : height, box_h = horizontal ? height : width;
    int64_t left = AbsX(x), top = AbsY(y);
    if (horiz_ == HorizJustify::Center)
        left -= box_w / 2;
    else if (horiz_ == HorizJustify::Right)
        left -= box_w - 1;
    if (vert_ == VertJustify::Center)
        top -= box_h / 2;
    else if (vert_ == VertJustify::Bottom)
        top -= box_h - 1;
    const ClipRect clip = Clip();
    const PlacedText placed{left, top, width, height, text_style_, text};
    const bool recorded = BeginItem();
    ClipRect reach{left, top, left + box_w - 1, top + box_h - 1};
    if (StrokeFontOf(text_style_.font))
        reach = DrawStrokeText(placed, clip);
    else
        DrawBitmapText(placed, clip);
    if (recorded && !text.empty()) {
        DrawItem item = Item(DrawKind::Text, colour_, clip);
        item.font = text_style_.font;
        item.direction = text_style_.direction;
        item.text_size = static_cast<uint8_t>(text_style_.size);
        item.x1 = left, item.y1 = top, item.x2 = width, item.y2 = height;
        Record(item, reach, text);
    }
}

// Horizontal text of size 1 whose glyph rows all lie within the clip's rows,
// the common case (entry fields redraw theirs at every key): each glyph row is
// written as one 8-byte word, its lit pixels in the colour and the others kept;
// only a glyph cut by the clip's sides goes pixel by pixel. The same pixels,
// and the same rows marked, as the general path.
void GraphicsSurface::DrawSmallText(const PlacedText& placed, const ClipRect& clip) {
    const Framebuffer::Writer writer = framebuffer_.BeginWrite();
    const uint64_t ink = uint64_t{colour_} * 0x0101010101010101u;
    const std::string_view text = placed.text;
    for (size_t i = 0; i < text.size(); ++i) {
        const int64_t x0 = placed.left + static_cast<int64_t>(i) * 8;
        if (x0 > clip.x2)
            break;
        if (x0 + 7 < clip.x1)
            continue;
        unsigned visible = 0xFF; // bit 7 - c: column c lies within the clip
        for (int c = 0; c < 8; ++c)
            if (x0 + c < clip.x1 || x0 + c > clip.x2)
                visible &= ~(0x80u >> c);
        const uint8_t* rows = fonts::kCp437Font8x8[static_cast<unsigned char>(text[i])];
        for (int r = 0; r < 8; ++r) {
            const unsigned bits = rows[r] & visible;
            if (bits == 0)
                continue;
            const int64_t y = placed.top + r;
            writer.MarkRow(y);
            uint8_t* row = writer.pixels + y * writer.stride;
            if (visible == 0xFF) {
                uint8_t lit[8];
                for (int c = 0; c < 8; ++c)
                    lit[c] = (bits & (0x80u >> c)) ? 0xFF : 0;
                uint64_t mask, word;
                std::memcpy(&mask, lit, 8);
                std::memcpy(&word, row + x0, 8);
                word = (word & ~mask) | (ink & mask);
                std::memcpy(row + x0, &word, 8);
            } else {
                for (int c = 0; c < 8; ++c)
                    if (bits & (0x80u >> c))
                        row[x0 + c] = colour_;
            }
        }
    }
}

void GraphicsSurface::DrawBitmapText(const PlacedText& placed, const ClipRect& clip) {
    if (placed.style.size == 1 && placed.style.direction == TextDirection::Horizontal && placed.top >= clip.y1 &&
        placed.top + 7 <= clip.y2) {
        DrawSmallText(placed, clip);
        return;
    }
    // Each run of lit glyph pixels is one rectangle; its rows are filled
    // directly and marked once per row (bitmap text is always copied).
    const Framebuffer::Writer writer = framebuffer_.BeginWrite();
    const uint8_t colour = colour_;
    ForEachGlyphRect(placed, [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
        const int64_t xa = std::max(x1, clip.x1), xb = std::min(x2, clip.x2);
        if (xa > xb)
            return;
        for (int64_t y = std::max(y1, clip.y1); y <= std::min(y2, clip.y2); ++y) {
            writer.MarkRow(y);
            uint8_t* row = writer.pixels + y * writer.stride;
            for (int64_t x = xa; x <= xb; ++x)
                row[x] = colour;
        }
    });
}

// Flattened: the loop over the points and the rasteriser in one routine, as a
// call for each segment costs more than most segments' pixels.
__attribute__((flatten)) ClipRect GraphicsSurface::DrawStrokeText(const PlacedText& placed, const ClipRect& clip) {
    const auto sink = Sink(colour_);
    ForEachStrokeSegment(placed, [sink, clip](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
        RasterLine(x1, y1, x2, y2, clip, [sink](int64_t px, int64_t py, int64_t) { sink(px, py); });
    });
    return StrokeTextReach(placed);
}

} // namespace platform
