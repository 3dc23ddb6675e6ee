// CP437 <-> UTF-8.
#include "platform/console/cp437.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(Cp437, EveryCodeRoundTripsThroughItsGlyph) {
    // Code 0 is left out because it shows as a blank, like code 32, and so cannot come back as
    // itself.
    for (int code = 1; code < 256; ++code) {
        const auto back = CodePointToCp437(Cp437ToCodePoint(static_cast<uint8_t>(code)));
        ASSERT_TRUE(back.has_value()) << code;
        // Codes 1-31 and 127 show glyphs, but as text their ASCII control meaning wins.
        const bool control_glyph = code < 32 || code == 127;
        // For the control glyphs it is enough that some code comes back; which one is left open.
        if (!control_glyph) {
            EXPECT_EQ(*back, code) << code;
        }
    }
}

TEST(Cp437, ProgramLiteralsBecomeCp437Bytes) {
    struct Case {
        const char* utf8;
        const char* cp437;
        const char* why;
    };
    const Case cases[] = {
        {"Zählschleife", "Z\x84hlschleife", "German umlaut"},
        {"ÄÖÜäöüß", "\x8E\x99\x9A\x84\x94\x81\xE1", "all German letters"},
        {"µσΣα", "\xE6\xE5\xE4\xE0", "Greek letters of the worksheets"},
        {"μβ", "\xE6\xE1", "Greek mu and beta as their look-alikes"},
        {"╔═╗║╚╝─│┌┐└┘", "\xC9\xCD\xBB\xBA\xC8\xBC\xC4\xB3\xDA\xBF\xC0\xD9", "box characters"},
        {"a\x07"
         "b",
         "a\x07"
         "b",
         "control characters stay"},
        {"€", "?", "no CP437 code"},
        {"a\xC3", "a?", "cut-off UTF-8"},
        {"\xFF\xC0\x80", "???", "malformed and overlong UTF-8"},
        {"\xED\xA0\x80", "???", "surrogate"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp437(c.utf8), c.cp437) << c.why;
}

TEST(Cp437, DumpsShowGlyphsOrKeepLineBreaks) {
    EXPECT_EQ(Cp437ToUtf8("\x84\xE1\x01\r\n"), "äß☺♪◙");
    EXPECT_EQ(Cp437ToUtf8("\x84\r\n", LineBreaks::Keep), "ä\r\n");
    // The length is given because the \0 would otherwise end the string before \xFF, the no-break
    // space.
    EXPECT_EQ(Cp437ToUtf8(std::string_view("\0\xFF", 2)), " \u00A0");
}

} // namespace
