// Terminal codesets: the choice from the locale, the two Latin tables, and the
// glyphs of CP437 in them.
#include "platform/console/termcharset.h"

#include "platform/console/cp437.h"

#include <array>
#include <utility>

namespace platform {
namespace {

// Where ISO-8859-15 differs from ISO-8859-1: byte, character.
constexpr std::array<std::pair<uint8_t, char32_t>, 8> kLatin9Changes = {{
    {0xA4, 0x20AC}, // euro sign for the currency sign
    {0xA6, 0x0160}, // S with caron for the broken bar
    {0xA8, 0x0161}, // s with caron for the diaeresis
    {0xB4, 0x017D}, // Z with caron for the acute accent
    {0xB8, 0x017E}, // z with caron for the cedilla
    {0xBC, 0x0152}, // OE for one quarter
    {0xBD, 0x0153}, // oe for one half
    {0xBE, 0x0178}, // Y with diaeresis for three quarters
}};

// The glyphs of the DEC special graphics set that CP437 has forms for: the
// double and mixed lines of the code page are drawn with the single ones.
struct LineGlyph {
    char32_t cp;
    char byte;
};
constexpr LineGlyph kLineGlyphs[] = {
    {0x2500, 'q'}, {0x2550, 'q'},                                              // horizontal
    {0x2502, 'x'}, {0x2551, 'x'},                                              // vertical
    {0x250C, 'l'}, {0x2554, 'l'}, {0x2552, 'l'}, {0x2553, 'l'},                // top left
    {0x2510, 'k'}, {0x2557, 'k'}, {0x2555, 'k'}, {0x2556, 'k'},                // top right
    {0x2514, 'm'}, {0x255A, 'm'}, {0x2558, 'm'}, {0x2559, 'm'},                // bottom left
    {0x2518, 'j'}, {0x255D, 'j'}, {0x255B, 'j'}, {0x255C, 'j'},                // bottom right
    {0x251C, 't'}, {0x2560, 't'}, {0x255E, 't'}, {0x255F, 't'},                // tee right
    {0x2524, 'u'}, {0x2563, 'u'}, {0x2561, 'u'}, {0x2562, 'u'},                // tee left
    {0x252C, 'w'}, {0x2566, 'w'}, {0x2564, 'w'}, {0x2565, 'w'},                // tee down
    {0x2534, 'v'}, {0x2569, 'v'}, {0x2567, 'v'}, {0x2568, 'v'},                // tee up
    {0x253C, 'n'}, {0x256C, 'n'}, {0x256A, 'n'}, {0x256B, 'n'},                // cross
    {0x2591, 'a'}, {0x2592, 'a'}, {0x2593, 'a'},                               // shades
    {0x2588, 'a'}, {0x2584, 'a'}, {0x2580, 'a'}, {0x258C, 'a'}, {0x2590, 'a'}, // blocks
    {0x2666, '`'},                                                             // diamond
    {0x2264, 'y'}, {0x2265, 'z'}, {0x03C0, '{'},                               // <= >= pi
};

// Plain look-alikes for the glyphs neither set has.
struct PlainGlyph {
    char32_t cp;
    char byte;
};
constexpr PlainGlyph kPlainGlyphs[] = {
    {0x03B1, 'a'}, {0x0393, 'G'}, {0x03A3, 'S'}, {0x03C3, 's'}, {0x03C4, 't'}, {0x03A6, 'F'}, {0x0398, 'O'},
    {0x03A9, 'O'}, {0x03B4, 'd'}, {0x221E, '8'}, {0x03C6, 'f'}, {0x03B5, 'e'}, {0x2229, 'n'}, {0x2261, '='},
    {0x2320, '|'}, {0x2321, '|'}, {0x2248, '~'}, {0x2219, '.'}, {0x221A, 'v'}, {0x207F, 'n'}, {0x25A0, '#'},
    {0x2310, '-'}, {0x20A7, 'P'}, {0x0192, 'f'}, {0x2191, '^'}, {0x2193, 'v'}, {0x2192, '>'}, {0x2190, '<'},
    {0x2194, '-'}, {0x2195, '|'}, {0x25B2, '^'}, {0x25BC, 'v'}, {0x25BA, '>'}, {0x25C4, '<'}, {0x2022, '*'},
    {0x25D8, '#'}, {0x25CB, 'o'}, {0x25D9, '#'}, {0x263A, 'o'}, {0x263B, 'o'}, {0x2665, '*'}, {0x2663, '*'},
    {0x2660, '*'}, {0x2642, '*'}, {0x2640, '*'}, {0x266A, '*'}, {0x266B, '*'}, {0x263C, '*'}, {0x203C, '!'},
    {0x25AC, '-'}, {0x21A8, '|'}, {0x221F, 'L'}, {0x2302, '^'},
};

// The letters and digits of a codeset name in lower case: "ISO-8859-1" and
// "iso88591" are the same codeset.
std::string Normalised(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z')
            out += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            out += c;
    }
    return out;
}

std::optional<TerminalCodeset> NamedCodeset(std::string_view name) {
    const std::string n = Normalised(name);
    if (n == "utf8")
        return TerminalCodeset::Utf8;
    if (n == "iso88591" || n == "latin1")
        return TerminalCodeset::Latin1;
    if (n == "iso885915" || n == "latin9")
        return TerminalCodeset::Latin9;
    return std::nullopt;
}

} // namespace

TerminalCodeset CodesetOfLocale(std::string_view langinfo_codeset, std::string_view locale_name) {
    if (!langinfo_codeset.empty())
        return NamedCodeset(langinfo_codeset).value_or(TerminalCodeset::Utf8);
    // Not installed here (a locale forwarded over SSH, say): "language_TERRITORY.codeset@modifier".
    const size_t at = locale_name.find('@');
    const std::string_view modifier = at == std::string_view::npos ? std::string_view() : locale_name.substr(at + 1);
    const std::string_view base = locale_name.substr(0, at);
    const size_t dot = base.find('.');
    if (dot != std::string_view::npos)
        return NamedCodeset(base.substr(dot + 1)).value_or(TerminalCodeset::Utf8);
    if (modifier == "euro")
        return TerminalCodeset::Latin9;
    return TerminalCodeset::Utf8;
}

std::optional<char32_t> LatinToCodePoint(uint8_t byte, TerminalCodeset codeset) {
    if (byte >= 0x80 && byte < 0xA0)
        return std::nullopt;
    if (codeset == TerminalCodeset::Latin9)
        for (const auto& [b, cp] : kLatin9Changes)
            if (b == byte)
                return cp;
    return byte;
}

std::optional<uint8_t> CodePointToLatin(char32_t cp, TerminalCodeset codeset) {
    if (codeset == TerminalCodeset::Latin9)
        for (const auto& [b, changed] : kLatin9Changes) {
            if (changed == cp)
                return b;
            if (b == cp)
                return std::nullopt; // the Latin-1 character this byte no longer is
        }
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<uint8_t>(cp);
    return std::nullopt;
}

LatinGlyph LatinGlyphOf(uint8_t cp437, TerminalCodeset codeset) {
    const char32_t cp = Cp437ToCodePoint(cp437);
    if (const auto byte = CodePointToLatin(cp, codeset))
        return {LatinGlyph::Set::Text, static_cast<char>(*byte)};
    for (const LineGlyph& g : kLineGlyphs)
        if (g.cp == cp)
            return {LatinGlyph::Set::LineDrawing, g.byte};
    for (const PlainGlyph& g : kPlainGlyphs)
        if (g.cp == cp)
            return {LatinGlyph::Set::Text, g.byte};
    return {LatinGlyph::Set::Text, '?'};
}

void TerminalTextWriter::Glyph(std::string& out, uint8_t cp437) {
    if (codeset_ == TerminalCodeset::Utf8) {
        AppendUtf8(out, Cp437ToCodePoint(cp437));
        return;
    }
    const LatinGlyph glyph = LatinGlyphOf(cp437, codeset_);
    const bool line_drawing = glyph.set == LatinGlyph::Set::LineDrawing;
    if (line_drawing != line_drawing_) {
        out += line_drawing ? kLineDrawingOn : kLineDrawingOff;
        line_drawing_ = line_drawing;
    }
    out += glyph.byte;
}

void TerminalTextWriter::End(std::string& out) {
    if (line_drawing_)
        out += kLineDrawingOff;
    line_drawing_ = false;
}

std::string TextForTerminal(std::string_view utf8, TerminalCodeset codeset) {
    if (codeset == TerminalCodeset::Utf8)
        return std::string(utf8);
    std::string out;
    while (!utf8.empty()) {
        const auto ch = DecodeUtf8(utf8);
        const size_t length = ch && ch->length > 0 ? ch->length : 1;
        const auto byte = ch && ch->length > 0 ? CodePointToLatin(ch->cp, codeset) : std::nullopt;
        out += byte ? static_cast<char>(*byte) : '?';
        utf8.remove_prefix(length);
    }
    return out;
}

} // namespace platform
