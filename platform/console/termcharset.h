// The character set a terminal is written in and read from. A terminal whose
// locale is UTF-8 (and one in the C locale, usually a UTF-8 terminal reached
// without a forwarded locale) gets every CP437 glyph as UTF-8. A terminal in an
// 8-bit Latin codeset (ISO-8859-1 or ISO-8859-15) gets the letters that codeset
// has as its own bytes, box drawing from the terminal's line-drawing set (the
// DEC special graphics of G0) and a plain look-alike for the rest; its typed
// bytes are read in that codeset. Pure functions, so that they can be tested
// without a terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class TerminalCodeset { Utf8, Latin1, Latin9 };

// The codeset of a locale: `langinfo_codeset` is what the C library reports for
// it (nl_langinfo(CODESET)), empty when the locale is not installed here; then
// the codeset part of `locale_name` ("de_DE.ISO-8859-1", "de_DE@euro") decides.
// Codesets other than the two Latin ones are written as UTF-8.
TerminalCodeset CodesetOfLocale(std::string_view langinfo_codeset, std::string_view locale_name);

// The character that byte `byte` of a Latin codeset stands for; nothing for the
// C1 control bytes 0x80-0x9F. Bytes below 0x80 are ASCII.
std::optional<char32_t> LatinToCodePoint(uint8_t byte, TerminalCodeset codeset);
// The byte of a Latin codeset for `cp`, if the codeset has it.
std::optional<uint8_t> CodePointToLatin(char32_t cp, TerminalCodeset codeset);

// How a CP437 glyph is written in a Latin codeset: a byte of the codeset, or a
// byte of the line-drawing set.
struct LatinGlyph {
    enum class Set { Text, LineDrawing };
    Set set = Set::Text;
    char byte = '?';
};
LatinGlyph LatinGlyphOf(uint8_t cp437, TerminalCodeset codeset);

// Switches of G0 between the line-drawing set and ASCII.
inline constexpr std::string_view kLineDrawingOn = "\x1b(0";
inline constexpr std::string_view kLineDrawingOff = "\x1b(B";

// Appends CP437 glyphs in the terminal's codeset. In a Latin codeset the
// writer switches to the line-drawing set and back as the glyphs need it; End
// leaves G0 at ASCII.
class TerminalTextWriter {
public:
    explicit TerminalTextWriter(TerminalCodeset codeset) : codeset_(codeset) {}
    void Glyph(std::string& out, uint8_t cp437);
    void End(std::string& out);

private:
    TerminalCodeset codeset_;
    bool line_drawing_ = false;
};

// A UTF-8 text (the host's own messages) in the terminal's codeset: characters
// the codeset lacks become '?'.
std::string TextForTerminal(std::string_view utf8, TerminalCodeset codeset);

} // namespace platform
