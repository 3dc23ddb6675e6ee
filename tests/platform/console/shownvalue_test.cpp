// Values quoted for messages: what is shown as it is, what is made visible,
// and where a long value is cut.
#include "platform/console/shownvalue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::ShownValue;

// Quotes values for messages and compares the whole result, quotes included: control characters
// and bytes that are not UTF-8 become \x escapes, a backslash is doubled, and long values end in
// an ellipsis.
TEST(ShownValue, ControlCharactersAreVisibleAndLongValuesCut) {
    struct Case {
        std::string value;
        std::string shown;
        const char* why;
    };
    // Some literals are split because a hex escape takes all hex digits that follow: "\x9b31" in
    // one piece would be read as a single number.
    const Case cases[] = {
        {"vga", "'vga'", "plain"},
        {"", "''", "empty"},
        {"grün/Übung", "'grün/Übung'", "letters beyond ASCII as they are"},
        {"\x1b[2J", "'\\x1b[2J'", "an escape sequence cannot clear the screen"},
        {"a\nb\tc\x7f", "'a\\x0ab\\x09c\\x7f'", "line feed, tab, DEL"},
        {"\xc2\x9b"
         "31m",
         "'\\xc2\\x9b31m'", "a C1 control (CSI) in UTF-8"},
        {"a\xff"
         "b",
         "'a\\xffb'", "a byte that is no UTF-8"},
        {"C:\\dos", "'C:\\\\dos'", "a backslash is doubled, so that \\x is not ambiguous"},
        {std::string(60, 'x'), "'" + std::string(60, 'x') + "'", "60 characters are shown whole"},
        {std::string(61, 'x'), "'" + std::string(60, 'x') + "…'", "61 are cut"},
        {std::string(100, 'e') + "\x1b", "'" + std::string(60, 'e') + "…'", "cut before what follows"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownValue(c.value), c.shown) << c.why;
    // Each ä is two bytes, so the 70 letters take 140. The cut must come after 60 letters or 120
    // bytes; counting bytes would leave just 30 letters.
    std::string umlauts;
    for (int i = 0; i < 70; ++i)
        umlauts += "ä";
    std::string sixty;
    for (int i = 0; i < 60; ++i)
        sixty += "ä";
    EXPECT_EQ(ShownValue(umlauts), "'" + sixty + "…'") << "characters are counted, not bytes";
    EXPECT_EQ(platform::ShownPath(std::string(200, 'p')), "'" + std::string(200, 'p') + "'") << "paths get more";
}

} // namespace
