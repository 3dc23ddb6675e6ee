// Key script parsing and walking.
#include "platform/console/keyscript.h"
#include "platform/keys/keycodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform;

// The script's keys as a flat list, snapshots as Key{0xFF, 0xFF}.
std::vector<Key> Flatten(const KeyScript& items) {
    std::vector<Key> out;
    // Expands each run by its count, so "{Space*3}" gives three entries and a run compares equal
    // to the same keys written one by one. A Wait item would come out as its key field, so scripts
    // with waits are compared item by item in WaitsAndTheAdapter instead.
    for (const ScriptItem& item : items)
        for (uint32_t i = 0; i < item.count; ++i)
            out.push_back(item.action == ScriptAction::Snap ? Key{0xFF, 0xFF} : item.key);
    return out;
}

// Must stay equal to the marker Flatten pushes for a snapshot, or the expected lists with
// snapshots stop matching.
constexpr Key kSnap{0xFF, 0xFF};
// Takes a CP437 code, not a Unicode one: the ä of a UTF-8 script is expected as C(0x84).
Key C(uint8_t c) { return Key::Char(c); }
Key X(uint8_t scan_code) { return Key::Extended(scan_code); }

// Compares flattened keys, so a wrong grouping of runs would pass here.
// RunsOfOneKeyGiveTheSameItemsHoweverWritten compares the items themselves.
TEST(KeyScript, WellFormedScripts) {
    struct Case {
        std::string script;
        std::vector<Key> keys;
        const char* why;
    };
    // F11 and F12 do not continue the row of F1 to F10: F1 is 59 and F10 is 59 + 9 = 68, but F11
    // is 133. In "{{}" the first two characters stand for one literal brace, which leaves the
    // closing brace as an ordinary character.
    const Case cases[] = {
        {"", {}, "empty script"},
        {"0.1{Enter}", {C('0'), C('.'), C('1'), C(13)}, "characters and Enter"},
        {"{Esc}{Bksp}{Tab}{Space}", {C(27), C(8), C(9), C(32)}, "named ordinary keys"},
        {"{F1}{F10}{F11}{F12}", {X(59), X(68), X(133), X(134)}, "function keys"},
        {"{Up}{Down}{Left}{Right}", {X(72), X(80), X(75), X(77)}, "cursor keys"},
        {"{Home}{End}{PgUp}{PgDn}{Ins}{Del}", {X(71), X(79), X(73), X(81), X(82), X(83)}, "editing keys"},
        {"{Alt+X}{alt+q}{Alt+m}", {X(45), X(16), X(50)}, "Alt+letter in either case"},
        {"{enter}{ESC}{pgdn}", {C(13), C(27), X(81)}, "names without regard to case"},
        {"{Space*3}", {C(32), C(32), C(32)}, "repeat"},
        {"{F2*2}a", {X(60), X(60), C('a')}, "repeat of an extended key"},
        {"{{}", {C('{'), C('}')}, "literal braces"},
        {"ä{Snap}ß", {C(0x84), kSnap, C(0xE1)}, "UTF-8 letters and a snapshot"},
        {"1\n2\r\n", {C('1'), C('2')}, "line breaks are ignored"},
        {"aa{Space}{Space*2}", {C('a'), C('a'), C(32), C(32), C(32)}, "runs merge"},
    };
    for (const Case& c : cases) {
        const ParsedKeyScript parsed = ParseKeyScript(c.script);
        // The streamed text is evaluated just when the assertion fails, that is when an error is
        // set, so reading its message there is valid.
        ASSERT_FALSE(parsed.error) << c.why << ": " << parsed.error->message;
        EXPECT_EQ(Flatten(parsed.items), c.keys) << c.why;
    }
}

// Positions count characters from 1 and point at the part that is wrong: the opening brace if it
// is never closed or the item stands in the wrong place, the name if that is unknown, the argument
// if a count or time is bad. In "{Space*}" the star is character 7, so the missing count is
// reported at 8.
TEST(KeyScript, MalformedScriptsNameThePosition) {
    struct Case {
        std::string script;
        size_t position;
        const char* message_part;
        const char* why;
    };
    // Waits are in milliseconds, so a day is 24 * 3600 * 1000 = 86400000 and 86400001 is the first
    // value refused. In "äö{Foo}" the name starts at character 4, where counting bytes would give
    // 6. The NUL case passes its length, since a string built from the bare literal would end
    // after the "a".
    const Case cases[] = {
        {"ab{Enter", 3, "ohne schließende", "unclosed brace"},
        {"{}", 2, "fehlt", "empty name"},
        {"1{Foo}", 3, "die Taste 'Foo' gibt es nicht", "unknown name"},
        {"{F13}", 2, "gibt es nicht", "no F13"},
        {"{F01}", 2, "gibt es nicht", "no leading zero"},
        {"{Alt+1}", 2, "gibt es nicht", "Alt with a digit"},
        {"{Alt+}", 2, "gibt es nicht", "Alt without a letter"},
        {"{Space*}", 8, "Wiederholung", "count missing"},
        {"{Space*0}", 8, "Wiederholung", "count zero"},
        {"{Space*x}", 8, "Wiederholung", "count not a number"},
        {"{Space*99999999999}", 8, "Wiederholung", "count too large"},
        {"x{Wait}", 3, "die Taste 'Wait' gibt es nicht", "a wait without its time"},
        {"x{Wait 86400001}", 8, "Wartezeit", "a wait longer than a day"},
        {"x{Wait -1}", 8, "Wartezeit", "a negative wait"},
        {"{Wait 5*2}", 7, "Wartezeit", "a wait is not repeated"},
        {"x{Adapter vga}", 2, "nur am Anfang", "the adapter after a key"},
        {"{Adapter vga}{Adapter ega}", 14, "nur am Anfang", "two adapters"},
        {"{Adapter }", 10, "Adapters fehlt", "an adapter without its name"},
        {"{*3}", 2, "fehlt", "count without a name"},
        {"äö{Foo}", 4, "gibt es nicht", "positions count characters, not bytes"},
        {"{Ent\x1b[2Jer}", 2, "die Taste 'Ent\\x1b[2Jer' gibt es nicht",
         "a control character in a name is shown, not sent"},
        {"a\xFF", 2, "gültiges UTF-8", "malformed UTF-8"},
        {"a€", 2, "in CP437 nicht", "character without a CP437 code"},
        {std::string("a\0b", 3), 2, "CP437", "NUL is not a key"},
    };
    for (const Case& c : cases) {
        const ParsedKeyScript parsed = ParseKeyScript(c.script);
        ASSERT_TRUE(parsed.error) << c.why;
        EXPECT_EQ(parsed.error->position, c.position) << c.why;
        EXPECT_NE(parsed.error->message.find(c.message_part), std::string::npos)
            << c.why << ": " << parsed.error->message;
        // An error leaves no items at all, even where valid keys came before it, so a caller
        // cannot play the first half of a broken script.
        EXPECT_TRUE(parsed.items.empty()) << c.why;
    }
}

// However a script writes a run of one key, it parses into the same items,
// so that a script written out again (the launcher's rest, a recording) is
// the same script.
TEST(KeyScript, RunsOfOneKeyGiveTheSameItemsHoweverWritten) {
    struct Case {
        const char* script;
        const char* same_as;
    };
    // Counts add up across neighbouring spellings: 1 + 1 + 11 + 1 tabs make the same single run as
    // "{Tab*14}".
    const Case cases[] = {
        {"xx{x*3}", "{x*5}"},
        {"{Tab}{Tab}{Tab*11}{Tab}", "{Tab*14}"},
        {"{Snap}{Snap*2}", "{Snap*3}"},
        {"{Up*2}{Up}{Up}", "{Up*4}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseKeyScript(c.script).items, ParseKeyScript(c.same_as).items) << c.script;
    // Both scripts press x twice, but the Wait item between them must stop the two keys from
    // joining.
    EXPECT_NE(ParseKeyScript("x{Wait 5}x").items, ParseKeyScript("{x*2}").items) << "a wait keeps keys apart";
}

TEST(KeyScript, WaitsAndTheAdapter) {
    // The line break after the adapter and the upper-case WAIT are deliberate: the first must
    // yield no item, the second must be read like Wait.
    const ParsedKeyScript parsed = ParseKeyScript("{Adapter Herc}\n{Wait 250}a{WAIT 0}{Enter}");
    ASSERT_FALSE(parsed.error) << parsed.error->message;
    EXPECT_EQ(parsed.adapter, "Herc") << "checked by the settings, as written";
    std::vector<ScriptItem> items(parsed.items.begin(), parsed.items.end());
    // The last field is the waiting time and stays 0 for keys. The adapter appears in no item, and
    // a wait of 0 is kept as an item of its own.
    const std::vector<ScriptItem> expected = {{ScriptAction::Wait, Key{}, 1, 250},
                                              {ScriptAction::Key, C('a'), 1, 0},
                                              {ScriptAction::Wait, Key{}, 1, 0},
                                              {ScriptAction::Key, C(13), 1, 0}};
    EXPECT_EQ(items, expected);
    KeyScriptCursor cursor(parsed.items);
    ASSERT_TRUE(cursor.AtWait());
    EXPECT_EQ(cursor.TakeWait(), 250u);
    EXPECT_TRUE(cursor.AtKey());
    EXPECT_EQ(cursor.TakeKey(), C('a'));
    // A wait of 0 still has to be taken before the cursor reaches Enter.
    EXPECT_EQ(cursor.TakeWait(), 0u);
    // Enter comes next, and no snapshot follows it.
    EXPECT_FALSE(cursor.SnapAhead());
    EXPECT_TRUE(KeyScriptCursor(ParseKeyScript("{Wait 1}{Wait 2}{Snap}x").items).SnapAhead()) << "past the waits";
}

TEST(KeyScript, CursorTakesRepeatsAndStopsAtSnapshots) {
    KeyScriptCursor cursor(ParseKeyScript("{Space*2}{Snap}{Snap}x{Snap}").items);
    ASSERT_TRUE(cursor.HasKey());
    EXPECT_EQ(cursor.TakeKey(), C(' '));
    // One Space of the run of two is left, so the cursor still stands on the key although the next
    // item is a snapshot.
    EXPECT_FALSE(cursor.AtSnap());
    EXPECT_EQ(cursor.TakeKey(), C(' '));
    EXPECT_TRUE(cursor.AtSnap());
    // HasKey looks beyond the snapshots in front of the cursor, while AtSnap tells what stands
    // right at it. Both are true here, and the two snapshots must be taken before TakeKey can give
    // the x.
    EXPECT_TRUE(cursor.HasKey()) << "a key follows the snapshots";
    cursor.TakeSnap();
    cursor.TakeSnap();
    EXPECT_EQ(cursor.TakeKey(), C('x'));
    EXPECT_TRUE(cursor.AtSnap());
    EXPECT_FALSE(cursor.HasKey());
    cursor.TakeSnap();
    EXPECT_FALSE(cursor.AtSnap());
}

// The parsed form stays within two bytes a byte of the script, whatever its
// items, and repeats keep their counts up to the largest.
TEST(KeyScript, ParsedScriptsAreCompact) {
    struct Case {
        std::string script;
        size_t keys;
        const char* why;
    };
    // Alternating letters never join, so 100000 characters become as many items, with at most
    // 200000 bytes allowed for them.
    std::string ab;
    for (int i = 0; i < 50000; ++i)
        ab += "ab";
    std::string repeats;
    for (int i = 0; i < 1000; ++i)
        repeats += "{Up*2}";
    // The two largest repeats take 34 characters of script, so their 200000000 keys must fit into
    // 68 bytes.
    const Case cases[] = {
        {ab, ab.size(), "single keys"},
        {repeats, 2000, "short repeats"},
        {"{Enter*100000000}{Enter*100000000}", 200000000, "repeats of the largest count"},
        {"{Snap}{Snap}{Snap*3}", 5, "snapshots"},
    };
    for (const Case& c : cases) {
        const ParsedKeyScript parsed = ParseKeyScript(c.script);
        ASSERT_FALSE(parsed.error) << c.why;
        EXPECT_LE(parsed.items.CellBytes(), 2 * c.script.size()) << c.why;
        // Adds up the counts rather than flattening the script, which would build a list of 200
        // million keys.
        uint64_t keys = 0;
        for (const ScriptItem& item : parsed.items)
            keys += item.count;
        EXPECT_EQ(keys, c.keys) << c.why;
    }
}

TEST(KeyScript, RepeatsJoinAndCopiesStayApart) {
    KeyScript script;
    script.Append(ScriptItem{ScriptAction::Key, C('a'), 1});
    // Fills the first run exactly: 1 + (kMaxRepeat - 1) = kMaxRepeat. The next single key no
    // longer fits and has to open a second item.
    script.Append(ScriptItem{ScriptAction::Key, C('a'), kMaxRepeat - 1});
    script.Append(ScriptItem{ScriptAction::Key, C('a'), 1});
    std::vector<uint32_t> counts;
    for (const ScriptItem& item : script)
        counts.push_back(item.count);
    EXPECT_EQ(counts, (std::vector<uint32_t>{kMaxRepeat, 1})) << "joined up to the largest count";

    const KeyScript copy = script;
    // Appended after the copy was made, so it must show up in the original alone.
    script.Append(ScriptItem{ScriptAction::Snap, Key{}, 1});
    EXPECT_FALSE(copy == script);
    size_t copy_items = 0;
    // A key item adds 1 and anything else 100, so a snapshot leaking into the copy would give 102
    // instead of 2.
    for (const ScriptItem& item : copy)
        copy_items += item.action == ScriptAction::Key ? 1 : 100;
    EXPECT_EQ(copy_items, 2u) << "the copy keeps its items, without the snapshot";
}

} // namespace
