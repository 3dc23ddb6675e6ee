// Key scripts written as text: whatever a script holds parses back into the
// same items, and a recording's first item names the adapter.
#include "platform/console/keyscriptwrite.h"

#include <gtest/gtest.h>

namespace {

using platform::KeyScript;
using platform::KeyScriptText;
using platform::ParseKeyScript;
using platform::ScriptItem;

// Checks the writer through the parser: a script is parsed into items, KeyScriptText turns them
// into text, and parsing that text must give equal items again. Parsed supplies the items for the
// table and the adapter test, while the character test builds its own. It reports a parse error
// with EXPECT because ASSERT cannot be used in a function that returns a value, so a failing
// script still goes on to the comparison.
KeyScript Parsed(std::string_view script) {
    auto parsed = ParseKeyScript(script);
    EXPECT_FALSE(parsed.error) << script;
    return parsed.items;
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
        {"{Wait 250}a{Wait 0}{Wait 86400000}{Enter}", "waits, the longest one too"},
    };
    for (const Case& c : cases) {
        const auto items = Parsed(c.script);
        // Compares items and not texts, since one run has several spellings and the writer may
        // choose another than the table.
        EXPECT_EQ(Parsed(KeyScriptText(items)), items) << c.why << ": " << KeyScriptText(items);
    }
}

TEST(KeyScriptText, EveryCharacterCode) {
    KeyScript items;
    // Starts at 1 because NUL is not a key. The counter is an int, as a uint8_t could never reach
    // 256 and the loop would not end.
    for (int code = 1; code < 256; ++code)
        items.Append(ScriptItem{platform::ScriptAction::Key, platform::Key::Char(static_cast<uint8_t>(code)), 1});
    const auto parsed = ParseKeyScript(KeyScriptText(items));
    ASSERT_FALSE(parsed.error) << parsed.error->message << " at " << parsed.error->position;
    EXPECT_EQ(parsed.items, items);
}

TEST(KeyScriptText, TheAdapterComesFirstAndParsesBack) {
    const std::string text = KeyScriptText(Parsed("{Wait 5}x"), "ega");
    EXPECT_EQ(text, "{Adapter ega}{Wait 5}x");
    const auto parsed = ParseKeyScript(text);
    EXPECT_EQ(parsed.adapter, "ega");
    // "{Adapter " takes nine characters, so the name starts at character 10.
    EXPECT_EQ(parsed.adapter_position, 10u);
    EXPECT_EQ(parsed.items, Parsed("{Wait 5}x"));
}

} // namespace
