// The CP437 glyph table and the UTF-8 conversions built on it. The table is the
// published mapping of the code page, with the graphic glyphs of codes 1-31 and
// 127 that the screen shows.
#include "platform/console/cp437.h"

#include <array>

namespace platform {
namespace {

// Converts between CP437 bytes and UTF-8 through Unicode code points. Cp437 decodes each character
// with DecodeUtf8 and looks up its code with CodePointToCp437; Cp437ToUtf8 goes the other way
// through Cp437ToCodePoint and AppendUtf8. Both directions share the two tables, so changing an
// entry changes both. This table is indexed directly by codes 0 to 31.
constexpr std::array<char16_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// Indexed by the code minus 0x80; the number after each row is the code of its first entry, so the
// fifth entry of the first row belongs to 0x84.
constexpr std::array<char16_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0, // F8
};

} // namespace

char32_t Cp437ToCodePoint(uint8_t code) {
    if (code < 0x20)
        return kLow[code];
    if (code < 0x7F)
        return code;
    // Code 0x7F lies between the two tables and needs its own case, here and in the reverse
    // lookup.
    if (code == 0x7F)
        return 0x2302;
    return kHigh[code - 0x80];
}

std::optional<uint8_t> CodePointToCp437(char32_t cp) {
    // Returned before any table search, so a control character such as LF keeps its own value
    // instead of being taken for a glyph.
    if (cp < 0x80)
        return static_cast<uint8_t>(cp);
    // Look-alikes that text editors produce for the Greek letters of the code page.
    if (cp == 0x03BC) // Greek small mu
        return 0xE6;
    if (cp == 0x03B2) // Greek small beta, often typed for sharp s
        return 0xE1;
    for (int i = 0; i < 128; ++i)
        if (kHigh[i] == cp)
            return static_cast<uint8_t>(0x80 + i);
    // Starts at 1 because entry 0 is the blank, which was already returned as ASCII. U+00A7, for
    // example, is found only here and gives 0x15.
    for (int i = 1; i < 32; ++i)
        if (kLow[i] == cp)
            return static_cast<uint8_t>(i);
    if (cp == 0x2302)
        return 0x7F;
    return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // The lead byte carries the top bits and each following byte six more: U+00E4 becomes 0xC3
        // 0xA4.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::optional<Utf8Char> DecodeUtf8(std::string_view bytes) {
    if (bytes.empty())
        return std::nullopt;
    const auto lead = static_cast<uint8_t>(bytes[0]);
    if (lead < 0x80)
        return Utf8Char{lead, 1};
    size_t length;
    char32_t cp;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms. They fall to the
    // malformed case, as do stray continuation bytes and leads above 0xF4.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return Utf8Char{0, 0};
    }
    for (size_t i = 1; i < length; ++i) {
        // Reached only if the bytes so far were valid: E2 82 alone is incomplete, whereas E2 41 is
        // malformed.
        if (i >= bytes.size())
            return std::nullopt;
        const auto b = static_cast<uint8_t>(bytes[i]);
        if ((b & 0xC0) != 0x80)
            return Utf8Char{0, 0};
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 through 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed.
    const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        return Utf8Char{0, 0};
    return Utf8Char{cp, length};
}

std::string Cp437(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        // A run of ASCII is the same in CP437: copied as one piece.
        size_t ascii = 0;
        while (ascii < utf8.size() && static_cast<uint8_t>(utf8[ascii]) < 0x80)
            ++ascii;
        if (ascii > 0) {
            out.append(utf8.substr(0, ascii));
            utf8.remove_prefix(ascii);
            continue;
        }
        const auto ch = DecodeUtf8(utf8);
        // Incomplete and malformed input are treated alike: one '?' and a step of one byte, so
        // decoding picks up again at the next valid character. A text ending in E2 82 therefore
        // yields two '?', while a valid character without a code yields one.
        if (!ch || ch->length == 0) {
            out += '?';
            utf8.remove_prefix(1);
            continue;
        }
        const auto code = CodePointToCp437(ch->cp);
        out += code ? static_cast<char>(*code) : '?';
        utf8.remove_prefix(ch->length);
    }
    return out;
}

std::string Cp437ToUtf8(std::string_view cp437, LineBreaks line_breaks) {
    std::string out;
    // Only a starting size, since a glyph can take up to three bytes in UTF-8.
    out.reserve(cp437.size());
    for (char c : cp437) {
        const auto code = static_cast<uint8_t>(c);
        // Without Keep, CR and LF are looked up like other codes and come out as the glyphs of
        // codes 13 and 10, so the result has no line breaks.
        if (line_breaks == LineBreaks::Keep && (code == '\r' || code == '\n'))
            out += c;
        else
            AppendUtf8(out, Cp437ToCodePoint(code));
    }
    return out;
}

} // namespace platform
