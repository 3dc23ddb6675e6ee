// Text on the graphics surface: the 8x8 bitmap DefaultFont magnified to the text
// size and the stroked fonts, horizontal or turned 90 degrees counter-clockwise
// (reading upwards), placed by the justification.
//
// A text occupies a box of TextWidth x TextHeight pixels (turned for vertical
// text). The justification puts the box's left, centre or right and its top,
// centre or bottom on the given point, the right and bottom edges inclusively.
// For a stroked font the box reaches from the top of the capitals to the
// baseline row; descenders hang below it.
#include "platform/fonts/bitmapfont.h"
#include "platform/fonts/strokefont.h"
#include "platform/graphics/surface.h"

#include <algorithm>
#include <climits>

namespace platform {

namespace {

const fonts::StrokeFont* StrokeFontOf(TextFont font) {
    switch (font) {
    case TextFont::Triplex: return &fonts::kTriplexFont;
    case TextFont::Small: return &fonts::kSmallFont;
    case TextFont::SansSerif: return &fonts::kSansSerifFont;
    case TextFont::Gothic: return &fonts::kGothicFont;
    case TextFont::Default: break;
    }
    return nullptr;
}

// Pixels per font unit are scale / 256, across the text and along it.
int64_t StrokeScale(const fonts::StrokeFont& font, int size) {
    return int64_t{fonts::kStrokeSizeScale[size]} * font.unit;
}
int64_t StrokeScaleAlong(const fonts::StrokeFont& font, int size) {
    return int64_t{fonts::kStrokeSizeScale[size]} * font.x_unit;
}

// units * scale / 256, rounded to the nearest integer with halves away from zero,
// so that a shape and its mirror image round alike.
int64_t ScaleUnits(int64_t units, int64_t scale) {
    const int64_t v = units * scale;
    return v >= 0 ? (v + 128) / 256 : -((-v + 128) / 256);
}

int ClampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

int64_t TextWidth64(const TextStyle& style, std::string_view text) {
    const fonts::StrokeFont* font = StrokeFontOf(style.font);
    if (!font)
        return int64_t{8} * style.size * static_cast<int64_t>(text.size());
    int64_t units = 0;
    for (unsigned char c : text)
        units += font->glyphs[c].advance;
    return ScaleUnits(units, StrokeScaleAlong(*font, style.size));
}

int64_t TextHeight64(const TextStyle& style) {
    const fonts::StrokeFont* font = StrokeFontOf(style.font);
    if (!font)
        return int64_t{8} * style.size;
    return ScaleUnits(font->cap_height, StrokeScale(*font, style.size)) + 1;
}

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
    if (StrokeFontOf(text_style_.font))
        DrawStrokeText(left, top, width, height, text, clip);
    else
        DrawBitmapText(left, top, width, text, clip);
}

void GraphicsSurface::DrawBitmapText(int64_t left, int64_t top, int64_t width, std::string_view text,
                                     const ClipRect& clip) {
    const int64_t n = text_style_.size;
    const bool horizontal = text_style_.direction == TextDirection::Horizontal;
    const Framebuffer::Writer writer = framebuffer_.BeginWrite();
    const uint8_t colour = colour_;
    const ClipRect c = clip;
    // Fills a rectangle of screen pixels as far as it is inside the clip rectangle.
    auto fill = [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
        x1 = std::max(x1, c.x1);
        x2 = std::min(x2, c.x2);
        if (x1 > x2)
            return;
        for (int64_t y = std::max(y1, c.y1); y <= std::min(y2, c.y2); ++y) {
            writer.MarkRow(y);
            uint8_t* row = writer.pixels + y * writer.stride;
            for (int64_t x = x1; x <= x2; ++x)
                row[x] = colour;
        }
    };
    // Every glyph pixel is a block of n x n screen pixels. A run of lit pixels
    // in a glyph row, columns first .. last, is one rectangle: along the text
    // from u = (8 i + first) n, down from the top of the glyphs at v = r n.
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* rows = fonts::kCp437Font8x8[static_cast<unsigned char>(text[i])];
        const int64_t u0 = static_cast<int64_t>(i) * 8 * n;
        for (int r = 0; r < 8; ++r) {
            const unsigned bits = rows[r];
            for (int first = 0; first < 8; ++first) {
                if (!((bits << first) & 0x80))
                    continue;
                int last = first;
                while (last < 7 && ((bits << (last + 1)) & 0x80))
                    ++last;
                const int64_t u1 = u0 + first * n, u2 = u0 + (last + 1) * n - 1, v1 = r * n, v2 = v1 + n - 1;
                if (horizontal)
                    fill(left + u1, top + v1, left + u2, top + v2);
                else
                    fill(left + v1, top + width - 1 - u2, left + v2, top + width - 1 - u1);
                first = last;
            }
        }
    }
}

void GraphicsSurface::DrawStrokeText(int64_t left, int64_t top, int64_t width, int64_t height, std::string_view text,
                                     const ClipRect& clip) {
    const fonts::StrokeFont& font = *StrokeFontOf(text_style_.font);
    const int64_t scale = StrokeScale(font, text_style_.size), along = StrokeScaleAlong(font, text_style_.size);
    const bool horizontal = text_style_.direction == TextDirection::Horizontal;
    const auto sink = Sink(colour_);
    // The baseline row (column for vertical text) is the last one of the box.
    auto screen = [&](int64_t u, int64_t v, int64_t& sx, int64_t& sy) {
        const int64_t su = ScaleUnits(u, along), sv = ScaleUnits(v, scale);
        if (horizontal) {
            sx = left + su;
            sy = top + height - 1 + sv;
        } else {
            sx = left + height - 1 + sv;
            sy = top + width - 1 - su;
        }
    };
    int64_t pen = 0;
    for (unsigned char c : text) {
        const fonts::StrokeGlyph& glyph = font.glyphs[c];
        const fonts::StrokePoint* p = font.points + glyph.first;
        bool have_last = false;
        int64_t lx = 0, ly = 0;
        for (int k = 0; k < glyph.count; ++k) {
            if (fonts::IsPenUp(p[k])) {
                have_last = false;
                continue;
            }
            int64_t x, y;
            screen(pen + p[k].x, p[k].y, x, y);
            const bool alone = !have_last && (k + 1 == glyph.count || fonts::IsPenUp(p[k + 1]));
            if (have_last || alone)
                RasterLine(have_last ? lx : x, have_last ? ly : y, x, y, clip,
                           [sink](int64_t px, int64_t py, int64_t) { sink(px, py); });
            lx = x;
            ly = y;
            have_last = true;
        }
        pen += glyph.advance;
    }
}

} // namespace platform
