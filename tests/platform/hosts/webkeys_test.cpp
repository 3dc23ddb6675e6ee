// The web host's key mapping: browser keydown events to PC key codes, one row
// per kind of key the page can see.
#include "platform/hosts/webkeys.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::BrowserKey;
using platform::Key;
using platform::KeyModifier;
using platform::MapBrowserKey;

// KeyModifier values combine with |, as the kAlt | kCtrl row does for an AltGr that arrives as two
// modifiers.
constexpr auto kNone = KeyModifier::None;
constexpr auto kAlt = KeyModifier::Alt;
constexpr auto kCtrl = KeyModifier::Ctrl;
constexpr auto kAltGraph = KeyModifier::AltGraph;
constexpr auto kMeta = KeyModifier::Meta;

// The rows pin which input decides. Without Alt the key text does, so "Z" on KeyY gives 'Z'. With
// Alt alone the letter's scan code wins, so "x" gives 45. With Alt and Ctrl together the typed
// character counts again, so "@" stays '@'.
TEST(WebKeys, MapsBrowserKeysToPcCodes) {
    struct Case {
        // UTF-8 text, judged by characters and not bytes: "ä" is two bytes but one character and
        // maps to 0x84, while "ab" is two characters and maps to nothing.
        const char* key;
        // Names the physical key. It matters when Alt has changed the text: "å" on KeyA still
        // gives 30, the scan code of A.
        const char* code;
        KeyModifier modifiers;
        // nullopt means the press must yield no key at all.
        std::optional<Key> expected;
        const char* why;
    };
    const Case cases[] = {
        {"F1", "F1", kNone, Key::Extended(59), "first function key"},
        {"F10", "F10", kNone, Key::Extended(68), "last of the contiguous scan codes"},
        {"F11", "F11", kNone, Key::Extended(133), "F11 and F12 have scan codes of their own"},
        {"F12", "F12", kNone, Key::Extended(134), ""},
        {"F13", "F13", kNone, std::nullopt, "no such key on the PC"},
        {"F6", "F6", kAlt, Key::Extended(64), "modifiers do not change a function key"},
        {"ArrowUp", "ArrowUp", kNone, Key::Extended(72), "cursor keys"},
        {"ArrowLeft", "ArrowLeft", kNone, Key::Extended(75), ""},
        {"PageDown", "PageDown", kNone, Key::Extended(81), ""},
        {"Delete", "Delete", kNone, Key::Extended(83), ""},
        {"Enter", "NumpadEnter", kNone, Key::Char(13), "both Enter keys"},
        {"Escape", "Escape", kNone, Key::Char(27), ""},
        {"Backspace", "Backspace", kNone, Key::Char(8), ""},
        {"Tab", "Tab", kNone, Key::Char(9), "Shift+Tab arrives as Tab too"},
        {" ", "Space", kNone, Key::Char(' '), ""},
        {"a", "KeyA", kNone, Key::Char('a'), "typed letters are themselves"},
        {"Z", "KeyY", kNone, Key::Char('Z'), "the layout's letter, not the key's position"},
        {"ä", "Quote", kNone, Key::Char(0x84), "German letters as CP437"},
        {"Ü", "BracketLeft", kNone, Key::Char(0x9A), ""},
        {"ß", "Minus", kNone, Key::Char(0xE1), ""},
        {"µ", "KeyM", kAltGraph, Key::Char(0xE6), "AltGr types a character"},
        {"@", "KeyQ", kAlt | kCtrl, Key::Char('@'), "AltGr as Ctrl+Alt (Windows)"},
        {"€", "KeyE", kAltGraph, std::nullopt, "not in CP437"},
        {"x", "KeyX", kAlt, Key::Extended(45), "Alt+letter gives its scan code"},
        {"Q", "KeyQ", kAlt, Key::Extended(16), "with Shift too"},
        {"å", "KeyA", kAlt, Key::Extended(30), "a system that turns Alt+A into a character"},
        {"1", "Digit1", kAlt, std::nullopt, "Alt+digit is no key of the programs"},
        {"c", "KeyC", kCtrl, Key::Char(3), "Ctrl+letter is its control code"},
        {"c", "KeyC", kMeta, std::nullopt, "system shortcuts stay with the system"},
        {"Shift", "ShiftLeft", kNone, std::nullopt, "a lone modifier"},
        {"Dead", "BracketRight", kNone, std::nullopt, "a dead key before its letter"},
        {"Unidentified", "", kNone, std::nullopt, ""},
        {"ab", "", kNone, std::nullopt, "more than one character"},
        {"\xC3", "", kNone, std::nullopt, "malformed UTF-8"},
        {"", "", kNone, std::nullopt, "nothing"},
    };
    for (const Case& c : cases) {
        const auto got = MapBrowserKey(BrowserKey{c.key, c.code, c.modifiers});
        // This check is fatal, so the first row that disagrees ends the test. It also makes sure
        // that c.expected holds a value before it is dereferenced below.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.key << " " << c.code << ": " << c.why;
        if (got) {
            // A wrong key does not stop the loop, so the remaining rows still run. The int casts
            // print both parts as numbers.
            EXPECT_EQ(*got, *c.expected) << c.key << " " << c.code << ": " << c.why << " (got " << int(got->code) << "/"
                                         << int(got->scan) << ")";
        }
    }
}

} // namespace
