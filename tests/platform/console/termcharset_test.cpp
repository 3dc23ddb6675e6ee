// The terminal's codeset: which one a locale gives, the bytes the screen's
// glyphs become in it, and the bytes of a typed ä read back.
#include "platform/console/escdecoder.h"
#include "platform/console/termcharset.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform;

// Follows the terminal's codeset from its choice to its use. CodesetOfLocale picks one from the C
// library's answer and the locale's name, TerminalTextWriter turns CP437 glyphs into its bytes,
// and DecodeTerminalKeys reads typed bytes back into CP437 keys. The Latin tables are checked in
// both directions, and TextForTerminal is checked with a UTF-8 message.
TEST(TerminalCharset, CodesetOfTheLocale) {
    struct Case {
        const char* langinfo; // "" where the locale is not installed
        const char* name;
        TerminalCodeset codeset;
        const char* why;
    };
    // The name counts just where the first column is empty: "de_DE.ISO-8859-1" gives Latin-1
    // there, but UTF-8 when the C library says UTF-8. Whatever is neither Latin-1 nor Latin-9 ends
    // as UTF-8.
    const Case cases[] = {
        {"UTF-8", "de_DE.UTF-8", TerminalCodeset::Utf8, "UTF-8"},
        {"ISO-8859-1", "de_DE", TerminalCodeset::Latin1, "de_DE is Latin-1"},
        {"ISO-8859-15", "de_DE@euro", TerminalCodeset::Latin9, "de_DE@euro is Latin-9"},
        {"ANSI_X3.4-1968", "C", TerminalCodeset::Utf8, "the C locale: usually a UTF-8 terminal over SSH"},
        {"KOI8-R", "ru_RU.KOI8-R", TerminalCodeset::Utf8, "other codesets as UTF-8"},
        {"UTF-8", "de_DE.ISO-8859-1", TerminalCodeset::Utf8, "the C library's answer wins over the name"},
        {"", "de_DE.ISO-8859-1", TerminalCodeset::Latin1, "not installed: the codeset in the name"},
        {"", "de_DE.iso885915@euro", TerminalCodeset::Latin9, "not installed: names in any spelling"},
        {"", "de_AT@euro", TerminalCodeset::Latin9, "not installed: the euro modifier alone"},
        {"", "de_DE", TerminalCodeset::Utf8, "not installed, no codeset named"},
        {"", "", TerminalCodeset::Utf8, "no locale at all"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodesetOfLocale(c.langinfo, c.name), c.codeset) << c.why;
}

std::string Written(const std::string& cp437, TerminalCodeset codeset) {
    std::string out;
    // One writer takes the whole string because it keeps state between glyphs: ESC ( 0 is written
    // once before a run of line glyphs, ESC ( B before the next ordinary character. End belongs
    // after the last glyph, so that a run at the end of the text is closed too.
    TerminalTextWriter writer(codeset);
    for (char c : cp437)
        writer.Glyph(out, static_cast<uint8_t>(c));
    writer.End(out);
    return out;
}

// A few glyphs of pistab's and trigkurv's screens in each codeset, and what a
// typed ä sends there.
TEST(TerminalCharset, BytesWrittenAndTyped) {
    struct Case {
        TerminalCodeset codeset;
        std::string written; // of the CP437 glyphs below
        std::string typed_a_umlaut;
    };
    // "Nä│─┼ sin(αn)", a double line corner and bar, µß°² ≥π ½
    const std::string screen = "N\x84\xB3\xC4\xC5 sin(\xE0n)\xC9\xCD\xE6\xE1\xF8\xFD\xF2\xE3\xAB";
    // The Latin codesets have no line glyphs, so │─┼ become the letters xqn of the terminal's
    // line-drawing set, and the double corner and bar become the single ones, lq. The letter α
    // falls back to a plain a. Latin-9 has no ½ and shows a question mark, where Latin-1 has 0xBD.
    const Case cases[] = {
        {TerminalCodeset::Utf8, "Nä│─┼ sin(αn)╔═µß°²≥π½", "\xC3\xA4"},
        {TerminalCodeset::Latin1, "N\xE4\x1b(0xqn\x1b(B sin(an)\x1b(0lq\x1b(B\xB5\xDF\xB0\xB2\x1b(0z{\x1b(B\xBD",
         "\xE4"},
        {TerminalCodeset::Latin9, "N\xE4\x1b(0xqn\x1b(B sin(an)\x1b(0lq\x1b(B\xB5\xDF\xB0\xB2\x1b(0z{\x1b(B?", "\xE4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.codeset));
        EXPECT_EQ(Written(screen, c.codeset), c.written);
        // Even when told that more input may follow, the decoder must deliver the ä at once and
        // consume all its bytes, two in UTF-8 and one in the Latin codesets.
        const DecodedKeys typed = DecodeTerminalKeys(c.typed_a_umlaut, InputEnd::MoreMayFollow, c.codeset);
        EXPECT_EQ(typed.keys, std::vector<Key>{Key::Char(0x84)});
        EXPECT_EQ(typed.consumed, c.typed_a_umlaut.size());
    }
}

TEST(TerminalCharset, LatinBytesRoundTrip) {
    for (const TerminalCodeset codeset : {TerminalCodeset::Latin1, TerminalCodeset::Latin9}) {
        for (int byte = 0; byte < 256; ++byte) {
            const auto cp = LatinToCodePoint(static_cast<uint8_t>(byte), codeset);
            // Bytes 0x80 to 0x9F must give no character, so there is nothing to convert back. The
            // other 224 bytes have to return to themselves.
            if (byte >= 0x80 && byte < 0xA0) {
                EXPECT_FALSE(cp.has_value()) << byte << ": a C1 control";
                continue;
            }
            ASSERT_TRUE(cp.has_value()) << byte;
            EXPECT_EQ(CodePointToLatin(*cp, codeset), byte) << byte;
        }
    }
    // Byte 0xA4 is where the two codesets differ in meaning: the currency sign in Latin-1, the
    // euro sign in Latin-9.
    EXPECT_EQ(LatinToCodePoint(0xA4, TerminalCodeset::Latin9), U'€');
    EXPECT_FALSE(CodePointToLatin(U'¤', TerminalCodeset::Latin9).has_value()) << "replaced by the euro sign";
}

TEST(TerminalCharset, HostMessagesInTheCodeset) {
    const std::string message = "Das Terminal hat 79×25 Zeichen; bitte vergrößern (€)";
    EXPECT_EQ(TextForTerminal(message, TerminalCodeset::Utf8), message);
    // Latin-1 has ×, ö and ß but no euro sign, which becomes a question mark. The literal is split
    // after \xD7 so that the digits 25 are not read as part of the escape.
    EXPECT_EQ(TextForTerminal(message, TerminalCodeset::Latin1), "Das Terminal hat 79\xD7"
                                                                 "25 Zeichen; bitte vergr\xF6\xDF"
                                                                 "ern (?)");
    EXPECT_EQ(TextForTerminal(message, TerminalCodeset::Latin9), "Das Terminal hat 79\xD7"
                                                                 "25 Zeichen; bitte vergr\xF6\xDF"
                                                                 "ern (\xA4)");
}

} // namespace
