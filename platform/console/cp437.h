// Code page 437, the character set of the text screen, and its conversion to
// and from UTF-8. Program literals are written in UTF-8 and turned into CP437
// bytes with Cp437; dumps and terminals get UTF-8 back with Cp437ToUtf8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The Unicode character that CP437 code `code` shows (0 shows as a blank).
char32_t Cp437ToCodePoint(uint8_t code);

// The CP437 code that shows `cp`, if there is one. ASCII maps to itself,
// control characters included.
std::optional<uint8_t> CodePointToCp437(char32_t cp);

// UTF-8 text as CP437 bytes. Characters without a CP437 code and malformed
// UTF-8 bytes become '?'.
std::string Cp437(std::string_view utf8);

// CP437 bytes as UTF-8, each byte as the glyph it shows on the screen; with
// LineBreaks::Keep, CR and LF stay line breaks.
enum class LineBreaks { AsGlyphs, Keep };
std::string Cp437ToUtf8(std::string_view cp437, LineBreaks line_breaks = LineBreaks::AsGlyphs);

// Appends the UTF-8 encoding of `cp`.
void AppendUtf8(std::string& out, char32_t cp);

// Decodes one UTF-8 character at the start of `bytes`. Gives the code point and
// its length, or length 0 when the bytes are malformed, and nullopt when they
// are a correct but incomplete start of a character.
struct Utf8Char {
    char32_t cp = 0;
    size_t length = 0; // 0: malformed first byte or sequence
};
std::optional<Utf8Char> DecodeUtf8(std::string_view bytes);

} // namespace platform
