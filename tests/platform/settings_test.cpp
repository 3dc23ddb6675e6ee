// The machine settings by their table: what each accepted value gives, the
// message of each refused one (with the value shown safely), the headless
// settings read only on the headless host, and the table's names agreeing with
// what its messages list.
#include "platform/settingparse.h"
#include "platform/settingtable.h"

#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace platform;

using Environment = std::map<std::string, std::string>;

// Hands ParseSettings a lookup in a map instead of the process's own environment, so each row
// spells out the variables it answers for. The result is empty when a value is refused, and error
// then holds the message. The lambda keeps env by reference, which is enough because the map
// outlives the call.
std::optional<Settings> Parse(const Environment& env, std::string& error) {
    return ParseSettings(
        [&](std::string_view name) -> std::optional<std::string> {
            // The map compares std::string keys with its default ordering, so the string_view must
            // be copied into a string before find takes it.
            const auto found = env.find(std::string(name));
            // A name the row does not set gives nullopt, not an empty text. Unset and set to
            // nothing are different answers, and the first one leaves the default in place.
            if (found == env.end())
                return std::nullopt;
            return found->second;
        },
        error);
}

// The keys of a parsed script, one a character: snapshots as '#', waits as
// '~', extended keys as '^'.
std::string Keys(const KeyScript& script) {
    // An item stands for count presses, so {F1*2} becomes "^^". The action is tested before the
    // key, so the key is looked at just for items that are neither a snapshot nor a wait. {Wait
    // 250} gives a single '~': the duration cannot be seen in this string.
    std::string keys;
    for (const ScriptItem& item : script)
        keys.append(item.count, item.action == ScriptAction::Snap   ? '#'
                                : item.action == ScriptAction::Wait ? '~'
                                : item.key.IsExtended()             ? '^'
                                                                    : item.key.code);
    return keys;
}

// Each row is parsed into a Settings of its own, so no row depends on an earlier one and their
// order is free.
TEST(Settings, AcceptedValuesAndWhatTheyGive) {
    // Declared before the table, so the folder is still there when the loop at the end parses the
    // row that reads the script file.
    const testsupport::TempFolder temp("settings-accepted");
    const std::string script_file = temp.path() / "keys";
    // The unnamed stream is closed at the end of this statement, so the text is on disk before
    // Parse opens the file. The newline after {Enter} adds no key: the row below expects "x\r#",
    // where '\r' comes from {Enter}.
    std::ofstream(script_file) << "x{Enter}\n{Snap}";
    // The expectation is a predicate rather than a whole Settings, so a row can check one field or
    // several and need not change when Settings gains another.
    struct Case {
        Environment env;
        std::function<bool(const Settings&)> gives;
        const char* why;
    };
    // A row for MATHDEMO_DUMP or MATHDEMO_DUMP_FORMATS has to set the headless host. On the window
    // host both are left unread, so even "bogus" passes and the defaults stay. The palette and the
    // key script are read on other hosts too. Numbers are decimal whatever zeros lead them: "0042"
    // gives 42, not the octal 34.
    const Case cases[] = {
        {{}, [](const Settings& s) { return !s.host && s.adapter == Adapter::Vga; }, "nothing set: the defaults"},
        {{{"MATHDEMO_HOST", "window"}}, [](const Settings& s) { return s.host == HostKind::Window; }, "window"},
        {{{"MATHDEMO_HOST", "terminal"}}, [](const Settings& s) { return s.host == HostKind::Terminal; }, "terminal"},
        {{{"MATHDEMO_HOST", "headless"}}, [](const Settings& s) { return s.host == HostKind::Headless; }, "headless"},
        {{{"MATHDEMO_ADAPTER", "herc"}}, [](const Settings& s) { return s.adapter == Adapter::Herc; }, "herc"},
        {{{"MATHDEMO_ADAPTER", "none"}}, [](const Settings& s) { return s.adapter == Adapter::None; }, "no adapter"},
        {{{"MATHDEMO_ADAPTER", "EGA"}}, [](const Settings& s) { return s.adapter == Adapter::Ega; }, "capitals"},
        {{{"MATHDEMO_ADAPTER", "Herc"}}, [](const Settings& s) { return s.adapter == Adapter::Herc; }, "mixed case"},
        {{{"MATHDEMO_SCALING", "nearest"}}, [](const Settings& s) { return s.scaling == Scaling::Nearest; }, "nearest"},
        {{{"MATHDEMO_DRAW", "software"}},
         [](const Settings& s) { return s.window_draw == WindowDraw::Software; },
         "software drawing"},
        {{{"MATHDEMO_ESCAPE_WAIT", "0"}}, [](const Settings& s) { return s.escape_wait_ms == 0; }, "no escape wait"},
        {{{"MATHDEMO_ESCAPE_WAIT", "1000"}}, [](const Settings& s) { return s.escape_wait_ms == 1000; }, "the longest"},
        {{{"MATHDEMO_ESCAPE_WAIT", "0042"}}, [](const Settings& s) { return s.escape_wait_ms == 42; }, "leading zeros"},
        {{{"MATHDEMO_FAULT", "initgraph"}},
         [](const Settings& s) { return s.faults.initgraph && s.faults.failing_items.empty(); },
         "InitGraph fails"},
        {{{"MATHDEMO_FAULT", " Register:EGA/VGA , register:triplex"}},
         [](const Settings& s) {
             // The names are kept in lower case without the slash, in the order given: "EGA/VGA"
             // becomes "egavga". A comparison with the spelling of the setting would therefore
             // fail. The prefix is also taken in any case, and blanks around the comma are
             // dropped.
             return !s.faults.initgraph && s.faults.failing_items == std::vector<std::string>{"egavga", "triplex"};
         },
         "registrations fail, case, blanks and slashes do not matter"},
        {{{"MATHDEMO_FAULT", ", ,"}}, [](const Settings& s) { return s.faults == GraphicsFaults{}; }, "no fault named"},
        {{{"MATHDEMO_HOST", "headless"}, {"MATHDEMO_KEYS", "ab{Snap}{F1*2}"}},
         [](const Settings& s) { return Keys(s.keys) == "ab#^^"; },
         "a key script"},
        {{{"MATHDEMO_HOST", "headless"}, {"MATHDEMO_KEYS_FILE", script_file}},
         [](const Settings& s) { return Keys(s.keys) == "x\r#"; },
         "a key script from a file"},
        {{{"MATHDEMO_HOST", "headless"}, {"MATHDEMO_KEYS", "y"}, {"MATHDEMO_KEYS_FILE", "/nonexistent"}},
         [](const Settings& s) { return Keys(s.keys) == "y"; },
         "MATHDEMO_KEYS before the file, which is not read then"},
        {{{"MATHDEMO_HOST", "headless"}, {"MATHDEMO_DUMP", "/tmp/run"}},
         [](const Settings& s) { return s.dump_prefix == "/tmp/run"; },
         "a dump prefix"},
        {{{"MATHDEMO_HOST", "headless"}, {"MATHDEMO_DUMP_FORMATS", " svg,pdf,svg "}},
         [](const Settings& s) {
             // A given list replaces the default instead of adding to it: png and txt, which are
             // on when the variable is unset, must be off here. Naming svg twice has no effect, as
             // the formats form a set.
             return s.dump_formats.Has(DumpFormat::Svg) && s.dump_formats.Has(DumpFormat::Pdf) &&
                    !s.dump_formats.Has(DumpFormat::Png) && !s.dump_formats.Has(DumpFormat::Text);
         },
         "dump formats, blanks around them and repeats do not matter"},
        {{{"MATHDEMO_HOST", "headless"}},
         [](const Settings& s) { return s.dump_formats == DumpFormats(); },
         "png and txt by default"},
        {{{"MATHDEMO_HOST", "headless"}, {"MATHDEMO_PALETTE", "print"}},
         [](const Settings& s) { return s.paper_palette == PaletteChoice::Print; },
         "the print palette"},
        {{{"MATHDEMO_HOST", "window"}, {"MATHDEMO_PALETTE", "mono"}, {"MATHDEMO_HANDOUT", "1"}},
         [](const Settings& s) { return s.paper_palette == PaletteChoice::Mono && s.handout == Handout::On; },
         "black ink only and a worksheet, also for the window's PDF"},
        {{{"MATHDEMO_HOST", "headless"}},
         [](const Settings& s) { return !s.paper_palette && s.handout == Handout::Off; },
         "no palette chosen: each format its own, no header"},
        {{{"MATHDEMO_HOST", "headless"}, {"MATHDEMO_DUMP_FORMATS", "book"}},
         [](const Settings& s) { return s.dump_formats == DumpFormats::FromBits(unsigned(DumpFormat::Book)); },
         "the run as one PDF"},
        {{{"MATHDEMO_HOST", "headless"}, {"MATHDEMO_SNAP_DELAYS", "1"}},
         [](const Settings& s) { return s.snap_delays == SnapAtDelays::On; },
         "snapshots at delays"},
        {{{"MATHDEMO_HOST", "window"}, {"MATHDEMO_DUMP_FORMATS", "bogus"}, {"MATHDEMO_DUMP", "/tmp/run"}},
         [](const Settings& s) { return s.dump_formats == DumpFormats() && s.dump_prefix.empty(); },
         "headless settings are not read on another host"},
        {{{"MATHDEMO_HOST", "terminal"}, {"MATHDEMO_KEYS", "{Adapter ega}{Wait 250}x"}},
         [](const Settings& s) {
             // {Adapter ega} sets the adapter and leaves no item in the script, so the keys are
             // "~x" with the wait first. MATHDEMO_REPLAY is not set in this row, and the pace is
             // still Pace.
             return Keys(s.keys) == "~x" && s.adapter == Adapter::Ega && s.replay_pace == ReplayPace::Pace;
         },
         "every host replays a script, on the adapter it names, at its pace"},
        {{{"MATHDEMO_KEYS", "{Adapter herc}x"}, {"MATHDEMO_ADAPTER", "vga"}},
         [](const Settings& s) { return s.adapter == Adapter::Vga; },
         "the adapter set wins over the script's"},
        {{{"MATHDEMO_REPLAY", "step"}, {"MATHDEMO_RECORD", "/tmp/lesson.keys"}},
         [](const Settings& s) { return s.replay_pace == ReplayPace::Step && s.record_path == "/tmp/lesson.keys"; },
         "step by step, and a recording's file"},
        {{{"MATHDEMO_REPLAY", "fast"}}, [](const Settings& s) { return s.replay_pace == ReplayPace::Fast; }, "fast"},
        {{{"DISPLAY", ":0"}, {"TERM", "xterm"}, {"COLORTERM", "24bit"}, {"LC_CTYPE", "de_DE.UTF-8"}},
         [](const Settings& s) {
             // These facts come from variables without the MATHDEMO_ prefix. They are read through
             // the same lookup, which is why the test can set them like any setting.
             return s.display_named && s.term == "xterm" && s.true_colour && s.locale_name == "de_DE.UTF-8";
         },
         "what the environment says about the display and terminal"},
    };
    for (const Case& c : cases) {
        // A fresh string for each row, so a message left by one row cannot show up in the report
        // of the next.
        std::string error;
        const auto settings = Parse(c.env, error);
        // This has to be an ASSERT: it leaves the test when the row was refused, and the next line
        // would otherwise dereference an empty optional. The parser's own message goes into the
        // report.
        ASSERT_TRUE(settings) << c.why << ": " << error;
        EXPECT_TRUE(c.gives(*settings)) << c.why;
    }
}

// The messages are compared whole, so a changed wording, a new allowed name or a different order
// of the names has to be carried over to these rows.
TEST(Settings, RefusedValuesAndTheirMessages) {
    // Far longer than a message should repeat. The row using it expects the first 60 characters
    // and an ellipsis, so the message stays short whatever the length of the value.
    const std::string long_value(120000, 'x');
    struct Case {
        Environment env;
        std::string message;
        const char* why;
    };
    // Positions in a script count from 1 and point at the faulty word, not at its brace: in
    // "ab{Entr}" the brace is 3 and the E is 4. In "{Adapter mda}x" the argument starts at 10.
    // 4294967396 is 2^32 + 100, so the range must be checked before the number is narrowed to 32
    // bits. A list of blanks and commas is refused for the formats, though MATHDEMO_FAULT accepts
    // one. In the literals, a hex escape such as \x07 runs on through following hex digits; here
    // 'k' and '[' end it.
    const Case cases[] = {
        {{{"MATHDEMO_HOST", "x11"}},
         "MATHDEMO_HOST: 'x11' gibt es nicht (erlaubt: window, terminal, headless)",
         "host"},
        {{{"MATHDEMO_HOST", "Window"}},
         "MATHDEMO_HOST: 'Window' gibt es nicht (erlaubt: window, terminal, headless)",
         "names are lower case"},
        {{{"MATHDEMO_HOST", "\x1b[2J"}},
         "MATHDEMO_HOST: '\\x1b[2J' gibt es nicht (erlaubt: window, terminal, headless)",
         "a control character is shown, not sent to the terminal"},
        {{{"MATHDEMO_ADAPTER", "E GA"}},
         "MATHDEMO_ADAPTER: 'E GA' gibt es nicht (erlaubt: vga, ega, herc, cga, none)",
         "an adapter in any case, but not with a blank"},
        {{{"MATHDEMO_ADAPTER", long_value}},
         "MATHDEMO_ADAPTER: '" + std::string(60, 'x') + "…' gibt es nicht (erlaubt: vga, ega, herc, cga, none)",
         "a long value is cut"},
        {{{"MATHDEMO_REPLAY", "slow"}},
         "MATHDEMO_REPLAY: 'slow' gibt es nicht (erlaubt: pace, fast, step)",
         "replay pace"},
        {{{"MATHDEMO_KEYS", "{Adapter mda}x"}},
         "MATHDEMO_KEYS: Stelle 10: den Adapter 'mda' gibt es nicht (erlaubt: vga, ega, herc, cga, none)",
         "the script's adapter"},
        {{{"MATHDEMO_KEYS", "x{Wait 1e3}"}},
         "MATHDEMO_KEYS: Stelle 8: die Wartezeit muss eine Zahl von 0 bis 86400000 (Millisekunden) sein",
         "a wait that is no number"},
        {{{"MATHDEMO_SCALING", "smooth"}},
         "MATHDEMO_SCALING: 'smooth' gibt es nicht (erlaubt: sharp, nearest)",
         "scaling"},
        {{{"MATHDEMO_DRAW", ""}}, "MATHDEMO_DRAW: '' gibt es nicht (erlaubt: auto, renderer, software)", "empty"},
        {{{"MATHDEMO_ESCAPE_WAIT", "1001"}},
         "MATHDEMO_ESCAPE_WAIT: '1001' ist keine Wartezeit (erlaubt: 0 bis 1000 Millisekunden)",
         "too long a wait"},
        {{{"MATHDEMO_ESCAPE_WAIT", "-1"}},
         "MATHDEMO_ESCAPE_WAIT: '-1' ist keine Wartezeit (erlaubt: 0 bis 1000 Millisekunden)",
         "negative"},
        {{{"MATHDEMO_ESCAPE_WAIT", "4294967396"}},
         "MATHDEMO_ESCAPE_WAIT: '4294967396' ist keine Wartezeit (erlaubt: 0 bis 1000 Millisekunden)",
         "a number that would wrap around to 100"},
        {{{"MATHDEMO_FAULT", "initgraph,register:VGA"}},
         "MATHDEMO_FAULT: 'register:VGA' gibt es nicht (erlaubt: initgraph, register:NAME mit NAME aus CGA, "
         "EGA/VGA, Herc, AT&T, PC 3270, Gothic, SansSerif, Small, Triplex)",
         "a fault of no built-in item"},
        {{{"MATHDEMO_HOST", "headless"}, {"MATHDEMO_KEYS", "ab{Entr}"}},
         "MATHDEMO_KEYS: Stelle 4: die Taste 'Entr' gibt es nicht",
         "a key script that does not parse"},
        {{{"MATHDEMO_HOST", "headless"}, {"MATHDEMO_KEYS_FILE", "/nonexistent/\x07keys"}},
         "MATHDEMO_KEYS_FILE: '/nonexistent/\\x07keys' kann nicht gelesen werden: die Datei oder der Ordner fehlt",
         "a missing script file, its path shown safely"},
        {{{"MATHDEMO_HOST", "headless"}, {"MATHDEMO_KEYS_FILE", "/dev/null"}},
         "MATHDEMO_KEYS_FILE: '/dev/null' ist keine gewöhnliche Datei",
         "a device"},
        {{{"MATHDEMO_HOST", "headless"}, {"MATHDEMO_DUMP_FORMATS", "png,jpg"}},
         "MATHDEMO_DUMP_FORMATS: 'jpg' gibt es nicht (erlaubt: png, txt, svg, pdf, book)",
         "a format"},
        {{{"MATHDEMO_HOST", "headless"}, {"MATHDEMO_DUMP_FORMATS", " , "}},
         "MATHDEMO_DUMP_FORMATS: ' , ' nennt kein Format (erlaubt: png, txt, svg, pdf, book)",
         "no format"},
        {{{"MATHDEMO_HOST", "headless"}, {"MATHDEMO_PALETTE", "colour"}},
         "MATHDEMO_PALETTE: 'colour' gibt es nicht (erlaubt: screen, print, mono)",
         "palette"},
        {{{"MATHDEMO_HOST", "headless"}, {"MATHDEMO_SNAP_DELAYS", "yes"}},
         "MATHDEMO_SNAP_DELAYS: 'yes' gibt es nicht (erlaubt: 0, 1)",
         "snapshots at delays"},
    };
    for (const Case& c : cases) {
        std::string error;
        // EXPECT is enough here, because the result is not dereferenced: the loop can go on and
        // report further rows that fail.
        EXPECT_FALSE(Parse(c.env, error)) << c.why;
        EXPECT_EQ(error, c.message) << c.why;
    }
}

// Every name a Choice or List row allows is accepted, and its message lists
// exactly those names: a row added to the table is parsed and named alike.
TEST(Settings, EveryNameOfTheTableIsAcceptedAndListed) {
    // Walking the table itself means a new row is tested without a change here. The names must
    // stand in the row in the order in which the message lists them.
    for (const SettingRow& row : SettingTable()) {
        if (row.kind != SettingKind::Choice && row.kind != SettingKind::List)
            continue;
        // Without the headless host, rows such as MATHDEMO_DUMP_FORMATS would not be read, and the
        // bad value further down would be accepted.
        const Environment base = {{"MATHDEMO_HOST", "headless"}};
        std::string names;
        for (const SettingName& name : row.names) {
            Environment env = base;
            // Assigning through the index replaces an existing entry. That matters for the row of
            // MATHDEMO_HOST itself, where the name under test must take the place of "headless";
            // an insert would keep the old value.
            env[std::string(row.variable)] = std::string(name.name);
            std::string error;
            EXPECT_TRUE(Parse(env, error)) << row.variable << "=" << name.name << ": " << error;
            // The separator is chosen before the name is appended, so the first name gets none:
            // sharp and nearest give "sharp, nearest".
            names += (names.empty() ? "" : ", ") + std::string(name.name);
        }
        Environment env = base;
        // A value that must not be a name in any of these rows, so that each of them is made to
        // produce its message.
        env[std::string(row.variable)] = "?";
        std::string error;
        // An ASSERT, since an accepted value leaves no message for the search below.
        ASSERT_FALSE(Parse(env, error)) << row.variable;
        EXPECT_NE(error.find("(erlaubt: " + names), std::string::npos) << error;
    }
}

// The web page names its settings by their address parameters.
TEST(Settings, PageParametersComeFromTheTable) {
    // Leaves the test when the row is not found, as the following lines dereference the result of
    // the same search.
    ASSERT_NE(FindSetting("MATHDEMO_ADAPTER"), nullptr);
    EXPECT_EQ(FindSetting("MATHDEMO_ADAPTER")->page, "adapter");
    EXPECT_EQ(FindSetting("MATHDEMO_SCALING")->page, "scaling");
    EXPECT_EQ(FindSetting("MATHDEMO_HOST")->page, "");
    // TERM does reach Settings through the parser, but it has no row in the table, so a search by
    // name finds nothing.
    EXPECT_EQ(FindSetting("TERM"), nullptr) << "the terminal's facts are no settings";
}

TEST(Settings, OneSettingFromItsText) {
    // Both calls below write into this one object, which starts with the default values.
    // ParseSetting takes its value directly and needs no lookup.
    Settings settings;
    std::string error;
    EXPECT_TRUE(ParseSetting("MATHDEMO_FAULT", "register:Gothic", settings, error)) << error;
    EXPECT_EQ(settings.faults.failing_items, std::vector<std::string>{"gothic"});
    // A name without a row is an error here, with a message that quotes the name.
    EXPECT_FALSE(ParseSetting("MATHDEMO_NOTHING", "1", settings, error));
    EXPECT_EQ(error, "'MATHDEMO_NOTHING' ist keine Einstellung");
}

} // namespace
