// Terminal input decoding.
#include "platform/console/escdecoder.h"
#include "platform/keys/keycodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform;

// Short forms for the tables below: C is a plain character code in CP437, X an extended key by its
// scan code.
Key C(uint8_t c) { return Key::Char(c); }
Key X(uint8_t scan_code) { return Key::Extended(scan_code); }

// Final tells the decoder that no more bytes will come, so it must settle whatever is still open:
// a lone ESC becomes the Esc key, ESC O becomes Alt+O, and a broken sequence gives nothing.
TEST(EscapeDecoder, CompleteInput) {
    struct Case {
        std::string bytes;
        std::vector<Key> keys;
        const char* why;
    };
    // Where a sequence breaks off, the byte that broke it is kept and read afresh: in ESC [ 1
    // followed by \x01 the first three bytes vanish and Ctrl+A remains. "\r\n\n\r" gives three
    // Enters, since CR LF counts once, then LF and CR once each.
    const Case cases[] = {
        {"\x1bOP\x1bOQ\x1bOR\x1bOS", {X(59), X(60), X(61), X(62)}, "F1-F4 as SS3 (xterm)"},
        {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {X(59), X(60), X(61), X(62)}, "F1-F4 as CSI (rxvt)"},
        {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~", {X(63), X(64), X(65), X(66)}, "F5-F8"},
        {"\x1b[20~\x1b[21~\x1b[23~\x1b[24~", {X(67), X(68), X(133), X(134)}, "F9-F12"},
        {"\x1b[[A\x1b[[E", {X(59), X(63)}, "F1 and F5 of the Linux console"},
        {"\x1b[[x\x1b[[\x1bOP", {C('x'), X(59)}, "the Linux console prefix before anything else keeps that key"},
        {"\x1b[1;2P\x1b[15;5~", {X(59), X(63)}, "modifiers are ignored"},
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {X(72), X(80), X(77), X(75)}, "cursor keys, CSI"},
        {"\x1bOA\x1bOB\x1bOC\x1bOD", {X(72), X(80), X(77), X(75)}, "cursor keys, SS3 (application mode)"},
        {"\x1b[H\x1b[F\x1bOH\x1bOF", {X(71), X(79), X(71), X(79)}, "Home and End"},
        {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {X(71), X(79), X(71), X(79)}, "Home and End, numbered"},
        {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {X(82), X(83), X(73), X(81)}, "Ins Del PgUp PgDn"},
        {"\x1b", {C(27)}, "ESC alone"},
        {"\x1b\x1b", {C(27), C(27)}, "ESC twice"},
        {"\x1bx\x1bQ", {X(45), X(16)}, "Alt+letter"},
        {"\x1bO", {X(24)}, "Alt+O at the end, not SS3"},
        {"\x1bOx", {X(24), C('x')}, "Alt+O then x"},
        {"\x1b"
         "1",
         {C(27), C('1')},
         "ESC before a digit"},
        {"\x7f\x08", {C(8), C(8)}, "Backspace as DEL or BS"},
        {"\r\n\n\r", {C(13), C(13), C(13)}, "Enter as CR LF, LF, CR"},
        {"\x1bOM", {C(13)}, "keypad Enter"},
        {"\t a", {C(9), C(' '), C('a')}, "Tab and characters"},
        {"\x03\x1a", {C(3), C(26)}, "Ctrl+letter codes"},
        {"äöüÄÖÜß", {C(0x84), C(0x94), C(0x81), C(0x8E), C(0x99), C(0x9A), C(0xE1)}, "German letters"},
        {"€a☺", {C('a')}, "characters without a key code are dropped"},
        {std::string("\0a", 2), {C('a')}, "NUL is dropped"},
        {"\x1b[99~\x1b[Z\x1b[?1;2cq", {C('q')}, "unknown sequences are dropped whole"},
        {"\x1b[12", {}, "broken CSI at the end"},
        {"\xC3", {}, "cut-off UTF-8 at the end"},
        {"\xFF\x80z", {C('z')}, "malformed UTF-8 bytes are skipped"},
        {"\x1b[1\x01", {C(1)}, "CSI broken by a control byte"},
    };
    for (const Case& c : cases) {
        const DecodedKeys decoded = DecodeTerminalKeys(c.bytes, InputEnd::Final);
        EXPECT_EQ(decoded.keys, c.keys) << c.why;
        // Dropped bytes count as consumed too; otherwise a caller would see them again with the
        // next input.
        EXPECT_EQ(decoded.consumed, c.bytes.size()) << c.why;
    }
}

TEST(EscapeDecoder, IncompleteSequencesWaitForMoreBytes) {
    // consumed is the number of bytes settled. What lies behind it has given no key yet and has to
    // be passed again, with the bytes that follow.
    struct Case {
        std::string bytes;
        std::vector<Key> keys;
        size_t consumed;
        const char* why;
    };
    // In the last case ESC [ A is complete and gives the cursor key 72 for three bytes, while the
    // ESC [ after it stays unconsumed. The same beginnings that Final resolves at once, such as
    // ESC or ESC O, give no key here.
    const Case cases[] = {
        {"a\x1b", {C('a')}, 1, "lone ESC may start a sequence"},
        {"\x1b[", {}, 0, "CSI without a final byte"},
        {"\x1b[1;5", {}, 0, "CSI with parameters"},
        {"\x1bO", {}, 0, "SS3 without its final byte"},
        {"\x1b[[", {}, 0, "Linux console function key"},
        {"x\xC3", {C('x')}, 1, "first byte of a two-byte character"},
        {"\xE2\x94", {}, 0, "two bytes of a three-byte character"},
        {"\x1b[A\x1b[", {X(72)}, 3, "complete sequence, then an incomplete one"},
    };
    for (const Case& c : cases) {
        const DecodedKeys decoded = DecodeTerminalKeys(c.bytes, InputEnd::MoreMayFollow);
        EXPECT_EQ(decoded.keys, c.keys) << c.why;
        EXPECT_EQ(decoded.consumed, c.consumed) << c.why;
    }
    // With its last byte the character is complete.
    const DecodedKeys rest = DecodeTerminalKeys("\xE2\x94\x80", InputEnd::MoreMayFollow);
    // The three bytes are U+2500, the horizontal line, which is 0xC4 in CP437. One character gives
    // one key, not one for each byte.
    EXPECT_EQ(rest.keys, std::vector<Key>{C(0xC4)});
    EXPECT_EQ(rest.consumed, 3u);
}

// In an 8-bit Latin codeset every byte is one character; the escape sequences
// are the same, and a byte above 0x7F never waits for more.
TEST(EscapeDecoder, LatinCodesets) {
    struct Case {
        TerminalCodeset codeset;
        std::string bytes;
        std::vector<Key> keys;
        const char* why;
    };
    const auto latin1 = TerminalCodeset::Latin1;
    const auto latin9 = TerminalCodeset::Latin9;
    // The codeset decides what a byte means: \xBD is one half in Latin-1 and has a code, but is oe
    // in Latin-9 and has none. ESC before \xE4 stays Esc followed by ä, as Alt goes with ASCII
    // letters. \x9B does not open a sequence, so the A behind it arrives as a letter and not as
    // the cursor key.
    const Case cases[] = {
        {latin1,
         "\xE4\xF6\xFC\xC4\xD6\xDC\xDF",
         {C(0x84), C(0x94), C(0x81), C(0x8E), C(0x99), C(0x9A), C(0xE1)},
         "German letters, one byte each"},
        {latin9, "\xE4\xDF\xB5", {C(0x84), C(0xE1), C(0xE6)}, "the same bytes in ISO-8859-15, and micro"},
        {latin1, "\xB5\xBD\xB0", {C(0xE6), C(0xAB), C(0xF8)}, "micro, one half and degree"},
        {latin9,
         "\xBD\xA4"
         "a",
         {C('a')},
         "oe and euro have no CP437 code"},
        {latin1, "\x1b[A\xE4\x1b\xE4", {X(72), C(0x84), C(27), C(0x84)}, "escape sequences as in UTF-8"},
        {latin1,
         "\x9B"
         "A\x85",
         {C('A')},
         "C1 control bytes give no key"},
        {latin1, "\xC3\xA4", {}, "UTF-8's two bytes for a umlaut are A tilde and the currency sign, which CP437 lacks"},
    };
    for (const Case& c : cases) {
        // MoreMayFollow is the stricter choice here: a decoder still waiting for UTF-8 would hold
        // back the last \xE4 or \xC3.
        const DecodedKeys decoded = DecodeTerminalKeys(c.bytes, InputEnd::MoreMayFollow, c.codeset);
        EXPECT_EQ(decoded.keys, c.keys) << c.why;
        // All bytes are settled in one call, including those that give no key.
        EXPECT_EQ(decoded.consumed, c.bytes.size()) << c.why;
    }
}

} // namespace
