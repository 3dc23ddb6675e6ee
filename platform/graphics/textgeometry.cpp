// The fonts of the text styles and the size of a text's box.
//
// A text occupies a box of TextWidth x TextHeight pixels (turned for vertical
// text). For a stroked font the box reaches from the top of the capitals to the
// baseline row; descenders hang below it.
#include "platform/graphics/textgeometry.h"

namespace platform {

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
