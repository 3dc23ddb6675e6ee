// The window host's key mapping: SDL key presses and typed text to PC key
// codes, one row per kind of key the window can see, and the keys the window
// keeps for full screen.
#include "platform/hosts/windowkeys.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using platform::IsFullScreenKey;
using platform::Key;
using platform::MapWindowKey;
using platform::MapWindowText;
using platform::WindowKey;

// Key presses and typed text are two paths that must not both deliver one key. Left Alt+X gives
// scan code 45 here and an empty list from MapWindowText; a plain letter gives nothing here and
// its character there.
TEST(WindowKeys, MapsKeyPressesToPcCodes) {
    struct Case {
        SDL_Keycode keycode;
        // SDL keeps left and right modifiers as separate bits, and the difference counts: X with
        // KMOD_LALT gives 45, with KMOD_RALT nothing.
        uint16_t modifiers;
        // nullopt stands for two cases: a key the programs do not get, such as F13, and a key
        // whose character comes as text instead.
        std::optional<Key> expected;
        const char* why;
    };
    // Ctrl+letter follows the alphabet (C is 3, Z is 26), while Alt+letter follows the PC
    // keyboard's scan codes (Q is 16, A is 30, X is 45). F1 to F10 run from 59 to 68, so F6 is 64,
    // but F11 jumps to 133.
    const Case cases[] = {
        {SDLK_F1, KMOD_NONE, Key::Extended(59), "first function key"},
        {SDLK_F10, KMOD_NONE, Key::Extended(68), "last of the contiguous scan codes"},
        {SDLK_F11, KMOD_NONE, Key::Extended(133), "F11 and F12 have scan codes of their own"},
        {SDLK_F12, KMOD_NONE, Key::Extended(134), ""},
        {SDLK_F13, KMOD_NONE, std::nullopt, "no such key on the PC"},
        {SDLK_F6, KMOD_LALT | KMOD_LSHIFT, Key::Extended(64), "modifiers do not change a function key"},
        {SDLK_UP, KMOD_NONE, Key::Extended(72), "cursor keys"},
        {SDLK_DOWN, KMOD_NONE, Key::Extended(80), ""},
        {SDLK_LEFT, KMOD_NONE, Key::Extended(75), ""},
        {SDLK_RIGHT, KMOD_NONE, Key::Extended(77), ""},
        {SDLK_HOME, KMOD_NONE, Key::Extended(71), ""},
        {SDLK_END, KMOD_NONE, Key::Extended(79), ""},
        {SDLK_PAGEUP, KMOD_NONE, Key::Extended(73), ""},
        {SDLK_PAGEDOWN, KMOD_NONE, Key::Extended(81), ""},
        {SDLK_INSERT, KMOD_NONE, Key::Extended(82), ""},
        {SDLK_DELETE, KMOD_NONE, Key::Extended(83), ""},
        {SDLK_RETURN, KMOD_NONE, Key::Char(13), "both Enter keys"},
        {SDLK_KP_ENTER, KMOD_NONE, Key::Char(13), ""},
        {SDLK_ESCAPE, KMOD_NONE, Key::Char(27), ""},
        {SDLK_BACKSPACE, KMOD_NONE, Key::Char(8), ""},
        {SDLK_TAB, KMOD_LSHIFT, Key::Char(9), "Shift+Tab arrives as Tab too"},
        {SDLK_x, KMOD_LALT, Key::Extended(45), "left Alt+letter gives its scan code"},
        {SDLK_q, KMOD_LALT | KMOD_LSHIFT, Key::Extended(16), "with Shift too"},
        {SDLK_x, KMOD_RALT, std::nullopt, "right Alt is AltGr: its character comes as text"},
        {SDLK_c, KMOD_LCTRL, Key::Char(3), "Ctrl+letter is its control code"},
        {SDLK_z, KMOD_RCTRL, Key::Char(26), "either Ctrl key"},
        {SDLK_a, KMOD_LALT | KMOD_LCTRL, Key::Extended(30), "Alt wins over Ctrl"},
        {SDLK_a, KMOD_NONE, std::nullopt, "a typed letter comes as text"},
        {SDLK_1, KMOD_LALT, std::nullopt, "Alt+digit is no key of the programs"},
        {SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt, "a lone modifier"},
        {SDLK_PRINTSCREEN, KMOD_NONE, std::nullopt, "the window's own key"},
    };
    // Comparing the optionals whole makes a missing key and a wrong key both fail, and the other
    // rows still run.
    for (const Case& c : cases)
        EXPECT_EQ(MapWindowKey(WindowKey{c.keycode, c.modifiers}), c.expected)
            << "keycode " << c.keycode << " " << c.why;
}

// MapWindowKey gives F11 a code as well, so the mapping alone does not hold it back: a caller that
// keeps F11 for the window has to ask IsFullScreenKey first.
TEST(WindowKeys, KeepsF11AndAltEnterForFullScreen) {
    struct Case {
        SDL_Keycode keycode;
        // Either Alt bit is enough for Enter, unlike the letters in MapWindowKey, where right Alt
        // means AltGr.
        uint16_t modifiers;
        bool full_screen;
        const char* why;
    };
    const Case cases[] = {
        {SDLK_F11, KMOD_NONE, true, "F11"},
        {SDLK_F11, KMOD_LSHIFT, true, "with any modifier"},
        {SDLK_RETURN, KMOD_LALT, true, "left Alt+Enter"},
        {SDLK_RETURN, KMOD_RALT, true, "right Alt+Enter"},
        {SDLK_KP_ENTER, KMOD_LALT, true, "Alt with the keypad's Enter"},
        {SDLK_RETURN, KMOD_NONE, false, "Enter alone is the program's"},
        {SDLK_RETURN, KMOD_LCTRL, false, "Ctrl+Enter too"},
        {SDLK_F10, KMOD_NONE, false, "F10 ends trigkurv"},
        {SDLK_F12, KMOD_NONE, false, ""},
        {SDLK_x, KMOD_LALT, false, "Alt+letter"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFullScreenKey(WindowKey{c.keycode, c.modifiers}), c.full_screen) << c.why;
}

TEST(WindowKeys, AltKIsTheCurveSoundKey) {
    struct Case {
        SDL_Keycode keycode;
        uint16_t modifiers;
        bool curve_sound;
        const char* why;
    };
    // Testing for Alt alone would not do: the row with Ctrl and Alt has the Alt bit set and must
    // still be refused, while an added Shift changes nothing.
    const Case cases[] = {
        {SDLK_k, KMOD_LALT, true, "Alt+K"},
        {SDLK_k, KMOD_RALT | KMOD_LSHIFT, true, "either Alt, also with Shift"},
        {SDLK_k, KMOD_NONE, false, "k is typed"},
        {SDLK_k, KMOD_LCTRL | KMOD_LALT, false, "Ctrl+Alt+K is the desktop's"},
        {SDLK_j, KMOD_LALT, false, "another letter"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::IsCurveSoundKey(WindowKey{c.keycode, c.modifiers}), c.curve_sound) << c.why;
}

// The text is decoded as UTF-8 and each character that CP437 has becomes one key, in order: the
// six bytes of the German row give three keys.
TEST(WindowKeys, MapsTypedTextToCp437) {
    struct Case {
        const char* text;
        // The modifiers only tell left Alt, whose letters are dropped here, from AltGr, whose
        // characters are kept.
        uint16_t modifiers;
        // A list, since one text event can carry several characters; it is empty when nothing in
        // the text maps.
        std::vector<Key> expected;
        const char* why;
    };
    // The literals are split after \x01 and \xFF because a hex escape takes in every hex digit
    // that follows, and b is one: "\x01b" would be the single character 0x1B.
    const Case cases[] = {
        {"a", KMOD_NONE, {Key::Char('a')}, "typed letters are themselves"},
        {"Z", KMOD_LSHIFT, {Key::Char('Z')}, ""},
        {" ", KMOD_NONE, {Key::Char(' ')}, ""},
        {"\xC3\xA4\xC3\x9C\xC3\x9F",
         KMOD_NONE,
         {Key::Char(0x84), Key::Char(0x9A), Key::Char(0xE1)},
         "German letters as CP437, several in one event"},
        {"\xC2\xB5", KMOD_RALT, {Key::Char(0xE6)}, "AltGr types a character"},
        {"x", KMOD_LALT, {}, "left Alt+letter came as a key press"},
        {"\xE2\x82\xAC", KMOD_RALT, {}, "the euro sign is not in CP437"},
        {"a\x01"
         "b",
         KMOD_NONE,
         {Key::Char('a'), Key::Char('b')},
         "control characters are left out"},
        {"a\xFF"
         "b",
         KMOD_NONE,
         {Key::Char('a')},
         "the text ends at a malformed sequence"},
        {"", KMOD_NONE, {}, ""},
    };
    // Order and length both count, which tells skipping from stopping: a control character is
    // passed over and the b after it arrives, while a malformed byte ends the text and only the a
    // before it remains.
    for (const Case& c : cases)
        EXPECT_EQ(MapWindowText(c.text, c.modifiers), c.expected) << c.why;
}

} // namespace
