// The hand-over of a headless key script from the menu to the program: the
// rest after the keys the menu took, and the rest written out as script text
// that parses into the same items.
#include "launcher/scriptrest.h"

#include "platform/keys/keycodes.h"

#include <gtest/gtest.h>

namespace {

using launcher::KeyScriptText;
using launcher::ScriptRest;
using platform::KeyScript;
using platform::ParseKeyScript;
using platform::ScriptItem;

KeyScript Parsed(std::string_view script) {
    auto parsed = ParseKeyScript(script);
    EXPECT_FALSE(parsed.error) << script;
    return parsed.items;
}

TEST(ScriptRest, KeysTakenFromTheFront) {
    struct Case {
        const char* script;
        uint64_t taken;
        const char* rest;
        const char* why;
    };
    const Case cases[] = {
        {"{Down}{Enter}{Esc}", 2, "{Esc}", "the menu's two keys"},
        {"{Down*3}{Enter}x", 2, "{Down}{Enter}x", "a repeat split in the middle"},
        {"{Down*3}{Enter}x", 3, "{Enter}x", "a repeat taken whole"},
        {"{Snap}{Down}{Enter}{Snap}{Esc}", 2, "{Snap}{Esc}", "a snapshot after the last key taken is the program's"},
        {"{Snap}{Enter}", 0, "{Snap}{Enter}", "nothing taken"},
        {"{Enter}", 1, "", "all taken"},
        {"{Enter}{Snap}", 5, "", "more taken than there are (cannot happen, but must not overrun)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptRest(Parsed(c.script), c.taken), Parsed(c.rest)) << c.why;
}

TEST(KeyScriptText, ParsesIntoTheSameItems) {
    struct Case {
        const char* script;
        const char* why;
    };
    const Case cases[] = {
        {"0{Enter}1{Enter}0.1{Enter}", "characters and a named key"},
        {"{{a{{", "a literal brace"},
        {"äöüßÄÖÜπ·", "characters beyond ASCII, as their CP437 glyphs"},
        {"{F1}{F10}{F12}{Up}{Down}{Left}{Right}{Home}{End}{PgUp}{PgDn}{Ins}{Del}", "extended keys"},
        {"{Alt+X}{Alt+a}", "Alt letters"},
        {"{Space*100000}{Enter*3}{Snap}{Bksp}{Tab}{Esc}", "repeats and snapshots"},
        {"xxxx", "a repeated character"},
        {"♪◙☺", "glyphs of control codes (CR, LF, 1)"},
    };
    for (const Case& c : cases) {
        const auto items = Parsed(c.script);
        EXPECT_EQ(Parsed(KeyScriptText(items)), items) << c.why << ": " << KeyScriptText(items);
    }
}

TEST(KeyScriptText, EveryCharacterCode) {
    KeyScript items;
    for (int code = 1; code < 256; ++code)
        items.Append(ScriptItem{platform::ScriptAction::Key, platform::Key::Char(static_cast<uint8_t>(code)), 1});
    const auto parsed = ParseKeyScript(KeyScriptText(items));
    ASSERT_FALSE(parsed.error) << parsed.error->message << " at " << parsed.error->position;
    EXPECT_EQ(parsed.items, items);
}

} // namespace
