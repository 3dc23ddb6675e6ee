// The hand-over of a headless key script from the menu to the program: the
// rest after the keys the menu took.
#include "launcher/scriptrest.h"

#include "platform/keys/keycodes.h"

#include <gtest/gtest.h>

namespace {

using launcher::ScriptRest;
using platform::KeyScript;
using platform::ParseKeyScript;
using platform::ScriptItem;

// EXPECT_FALSE is used because the ASSERT macros need a function returning void; after a parse
// error the test is marked as failed but goes on with the items returned.
KeyScript Parsed(std::string_view script) {
    auto parsed = ParseKeyScript(script);
    EXPECT_FALSE(parsed.error) << script;
    return parsed.items;
}

// taken counts single key presses, so {Down*3} counts as three, while {Snap} counts as none: in
// "{Snap}{Down}{Enter}{Snap}{Esc}" two keys reach up to {Enter}.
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
    // Both sides are compared as parsed items, so the expected rest can be written as an ordinary
    // script.
    for (const Case& c : cases)
        EXPECT_EQ(ScriptRest(Parsed(c.script), c.taken), Parsed(c.rest)) << c.why;
}

} // namespace
