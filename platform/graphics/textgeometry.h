// Where the pixels of a text go: the 8x8 bitmap DefaultFont as rectangles of
// magnified glyph pixels, and the stroked fonts as line segments between their
// scaled points, horizontal or turned 90 degrees counter-clockwise (reading
// upwards). The surface rasterises exactly these, and the vector export draws
// them, so that both show the same text.
#pragma once

#include "platform/fonts/bitmapfont.h"
#include "platform/fonts/strokefont.h"
#include "platform/graphics/drawstyle.h"
#include "platform/graphics/lineraster.h"

#include <cstdint>
#include <string_view>

namespace platform {

// A text placed on the screen: the top left corner of its box in screen
// coordinates, the box's extent along the text (TextWidth) and across it
// (TextHeight), and the style it is drawn in.
struct PlacedText {
    int64_t left = 0, top = 0;
    int64_t width = 0, height = 0;
    TextStyle style{TextFont::Default, TextDirection::Horizontal, 1};
    std::string_view text;
};

// The stroked font of a style, or null for the bitmap DefaultFont.
const fonts::StrokeFont* StrokeFontOf(TextFont font);

// The box of a text in a style, along and across the text.
int64_t TextWidth64(const TextStyle& style, std::string_view text);
int64_t TextHeight64(const TextStyle& style);

// The smallest rectangle holding every stroke end of stroked-font text, in
// screen coordinates; x1 > x2 when the text has no strokes.
ClipRect StrokeTextReach(const PlacedText& t);

namespace detail {

// Pixels per font unit are scale / 256, across the text and along it.
inline int64_t StrokeScale(const fonts::StrokeFont& font, int size) {
    return int64_t{fonts::kStrokeSizeScale[size]} * font.unit;
}
inline int64_t StrokeScaleAlong(const fonts::StrokeFont& font, int size) {
    return int64_t{fonts::kStrokeSizeScale[size]} * font.x_unit;
}

// units * scale / 256, rounded to the nearest integer with halves away from zero,
// so that a shape and its mirror image round alike.
inline int64_t ScaleUnits(int64_t units, int64_t scale) {
    const int64_t v = units * scale;
    return v >= 0 ? (v + 128) / 256 : -((-v + 128) / 256);
}

} // namespace detail

// Calls rect(x1, y1, x2, y2) (inclusive, unclipped) for every run of lit pixels
// in a glyph row of DefaultFont text, magnified to the text size.
template <class Rect>
void ForEachGlyphRect(const PlacedText& t, Rect rect) {
    const int64_t n = t.style.size;
    const bool horizontal = t.style.direction == TextDirection::Horizontal;
    const int64_t left = t.left, top = t.top, width = t.width;
    const std::string_view text = t.text;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* rows = fonts::kCp437Font8x8[static_cast<unsigned char>(text[i])];
        const int64_t u0 = static_cast<int64_t>(i) * 8 * n;
        for (int r = 0; r < 8; ++r) {
            const unsigned bits = rows[r];
            for (int c = 0; c < 8;) {
                if (!((bits << c) & 0x80)) {
                    ++c;
                    continue;
                }
                int end = c;
                while (end + 1 < 8 && ((bits << (end + 1)) & 0x80))
                    ++end;
                // (u, v): along the text from its start and down from the top of the glyphs.
                const int64_t ua = u0 + c * n, ub = u0 + (end + 1) * n - 1, v = r * n;
                if (horizontal)
                    rect(left + ua, top + v, left + ub, top + v + n - 1);
                else
                    rect(left + v, top + width - 1 - ub, left + v + n - 1, top + width - 1 - ua);
                c = end + 1;
            }
        }
    }
}

// Calls segment(x1, y1, x2, y2) for every stroke segment of stroked-font text in
// screen coordinates; a point standing alone is a segment from itself to itself.
template <class Segment>
void ForEachStrokeSegment(const PlacedText& t, Segment segment) {
    // Everything the loop needs in locals: `segment` may write pixels, and
    // through them (as far as the compiler knows) anything in memory.
    const fonts::StrokeFont& font = *StrokeFontOf(t.style.font);
    const fonts::StrokeGlyph* const glyphs = font.glyphs;
    const fonts::StrokePoint* const points = font.points;
    const int64_t scale = detail::StrokeScale(font, t.style.size);
    const int64_t along = detail::StrokeScaleAlong(font, t.style.size);
    const bool horizontal = t.style.direction == TextDirection::Horizontal;
    // The baseline row (column for vertical text) is the last one of the box.
    const int64_t x0 = horizontal ? t.left : t.left + t.height - 1;
    const int64_t y0 = horizontal ? t.top + t.height - 1 : t.top + t.width - 1;
    auto screen = [=](int64_t u, int64_t v, int64_t& sx, int64_t& sy) {
        const int64_t su = detail::ScaleUnits(u, along), sv = detail::ScaleUnits(v, scale);
        sx = horizontal ? x0 + su : x0 + sv;
        sy = horizontal ? y0 + sv : y0 - su;
    };
    int64_t pen = 0;
    for (unsigned char c : t.text) {
        const fonts::StrokeGlyph glyph = glyphs[c];
        const fonts::StrokePoint* p = points + glyph.first;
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
            if (have_last)
                segment(lx, ly, x, y);
            else if (alone)
                segment(x, y, x, y);
            lx = x;
            ly = y;
            have_last = true;
        }
        pen += glyph.advance;
    }
}

} // namespace platform
