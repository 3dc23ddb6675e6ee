// The fonts of the text styles and the size of a text's box.
//
// A text occupies a box of TextWidth x TextHeight pixels (turned for vertical
// text). For a stroked font the box reaches from the top of the capitals to the
// baseline row; descenders hang below it.
#include "platform/graphics/textgeometry.h"

#include <algorithm>
#include <array>
#include <climits>

namespace platform {

namespace {

// The extent of a glyph's points in font units.
struct GlyphBox {
    int min_x = INT_MAX, min_y = INT_MAX, max_x = INT_MIN, max_y = INT_MIN;
    bool empty() const { return min_x > max_x; }
};

using GlyphBoxes = std::array<GlyphBox, 256>;

GlyphBoxes BoxesOf(const fonts::StrokeFont& font) {
    GlyphBoxes boxes;
    for (int c = 0; c < 256; ++c) {
        const fonts::StrokeGlyph& glyph = font.glyphs[c];
        GlyphBox& box = boxes[c];
        for (int k = 0; k < glyph.count; ++k) {
            const fonts::StrokePoint p = font.points[glyph.first + k];
            if (fonts::IsPenUp(p))
                continue;
            box.min_x = std::min<int>(box.min_x, p.x);
            box.max_x = std::max<int>(box.max_x, p.x);
            box.min_y = std::min<int>(box.min_y, p.y);
            box.max_y = std::max<int>(box.max_y, p.y);
        }
    }
    return boxes;
}

const GlyphBoxes& BoxesOf(TextFont font) {
    static const std::array<GlyphBoxes, 4> boxes = {BoxesOf(fonts::kTriplexFont), BoxesOf(fonts::kSmallFont),
                                                    BoxesOf(fonts::kSansSerifFont), BoxesOf(fonts::kGothicFont)};
    switch (font) {
    case TextFont::Small: return boxes[1];
    case TextFont::SansSerif: return boxes[2];
    case TextFont::Gothic: return boxes[3];
    default: return boxes[0];
    }
}

} // namespace

ClipRect StrokeTextReach(const PlacedText& t) {
    const fonts::StrokeFont& font = *StrokeFontOf(t.style.font);
    const GlyphBoxes& boxes = BoxesOf(t.style.font);
    const int64_t scale = detail::StrokeScale(font, t.style.size);
    const int64_t along = detail::StrokeScaleAlong(font, t.style.size);
    // Along the text (u) and down from the baseline (v), in font units.
    int64_t u1 = INT64_MAX, u2 = INT64_MIN, v1 = INT64_MAX, v2 = INT64_MIN;
    int64_t pen = 0;
    for (unsigned char c : t.text) {
        const GlyphBox& box = boxes[c];
        if (!box.empty()) {
            u1 = std::min(u1, pen + box.min_x);
            u2 = std::max(u2, pen + box.max_x);
            v1 = std::min<int64_t>(v1, box.min_y);
            v2 = std::max<int64_t>(v2, box.max_y);
        }
        pen += font.glyphs[c].advance;
    }
    if (u1 > u2)
        return ClipRect{0, 0, -1, -1};
    // Scaling keeps the order, so the scaled ends are the ends of the scaled points.
    const int64_t su1 = detail::ScaleUnits(u1, along), su2 = detail::ScaleUnits(u2, along);
    const int64_t sv1 = detail::ScaleUnits(v1, scale), sv2 = detail::ScaleUnits(v2, scale);
    if (t.style.direction == TextDirection::Horizontal) {
        const int64_t baseline = t.top + t.height - 1;
        return ClipRect{t.left + su1, baseline + sv1, t.left + su2, baseline + sv2};
    }
    const int64_t baseline = t.left + t.height - 1, start = t.top + t.width - 1;
    return ClipRect{baseline + sv1, start - su2, baseline + sv2, start - su1};
}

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

int64_t TextWidth64(const TextStyle& style, std::string_view text) {
    const fonts::StrokeFont* font = StrokeFontOf(style.font);
    if (!font)
        return int64_t{8} * style.size * static_cast<int64_t>(text.size());
    int64_t units = 0;
    for (unsigned char c : text)
        units += font->glyphs[c].advance;
    return detail::ScaleUnits(units, detail::StrokeScaleAlong(*font, style.size));
}

int64_t TextHeight64(const TextStyle& style) {
    const fonts::StrokeFont* font = StrokeFontOf(style.font);
    if (!font)
        return int64_t{8} * style.size;
    return detail::ScaleUnits(font->cap_height, detail::StrokeScale(*font, style.size)) + 1;
}

} // namespace platform
