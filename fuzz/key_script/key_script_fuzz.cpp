// Parses arbitrary key scripts. A malformed script gives no items and an error
// position within the script (1-based, at most one past its last character). A
// well-formed one is written back as a script, from the items alone, and must
// parse to the very same items: so every key the parser can produce has a
// spelling, and counts, snapshots and merged repeats survive the way back. The
// cursor then hands out exactly the keys the items hold, in order.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/fuzz_entry.h"
#include "platform/console/cp437.h"
#include "platform/console/keyscript.h"
#include "platform/keys/keycodes.h"

namespace {

using namespace platform;

size_t CharacterCount(std::string_view s) {
    size_t n = 0;
    for (char c : s)
        if ((static_cast<uint8_t>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

// The name of an extended key as a script writes it, if it has one.
std::optional<std::string> ExtendedName(uint8_t scan_code) {
    for (int n = 1; n <= 12; ++n)
        if (FunctionKey(n).scan == scan_code)
            return "F" + std::to_string(n);
    for (const char* name : {"up", "down", "left", "right", "home", "end", "pgup", "pgdn", "ins", "del"})
        if (KeyByName(name)->scan == scan_code)
            return std::string(name);
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        if (*AltLetterScanCode(letter) == scan_code)
            return std::string("Alt+") + letter;
    return std::nullopt;
}

// One key as script text: named keys by name, '{' doubled, anything else as
// the UTF-8 character that stands for its CP437 code.
std::string KeyText(Key key) {
    if (key.IsExtended()) {
        const auto name = ExtendedName(key.scan);
        FUZZ_CHECK(name.has_value());
        return *name;
    }
    switch (key.code) {
    case kEnter: return "Enter";
    case kEsc: return "Esc";
    case kBackspace: return "Bksp";
    case kTab: return "Tab";
    case ' ': return "Space";
    default: break;
    }
    return {};
}

std::string WriteScript(const KeyScript& items) {
    std::string script;
    for (const ScriptItem& item : items) {
        FUZZ_CHECK(item.count >= 1 && item.count <= kMaxRepeat);
        if (item.action == ScriptAction::Wait) {
            script += "{Wait " + std::to_string(item.wait_ms) + "}";
            continue;
        }
        std::string name = item.action == ScriptAction::Snap ? "Snap" : KeyText(item.key);
        if (!name.empty()) {
            script += "{" + name + "*" + std::to_string(item.count) + "}";
            continue;
        }
        std::string one;
        if (item.key.code == '{') {
            one = "{{";
        } else {
            const char32_t cp = Cp437ToCodePoint(item.key.code);
            const auto back = CodePointToCp437(cp);
            // A control code whose glyph maps elsewhere is written as the byte itself.
            if (back && *back == item.key.code)
                AppendUtf8(one, cp);
            else
                one.assign(1, static_cast<char>(item.key.code));
        }
        for (uint32_t i = 0; i < item.count; ++i)
            script += one;
    }
    return script;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    const ParsedKeyScript parsed = ParseKeyScript(script);
    if (parsed.error) {
        FUZZ_CHECK(parsed.items.empty());
        FUZZ_CHECK(parsed.error->position >= 1 && parsed.error->position <= CharacterCount(script) + 1);
        FUZZ_CHECK(!parsed.error->message.empty());
        return 0;
    }

    // Literal characters are written out one by one; a script of huge repeat
    // counts of them is not worth the time.
    uint64_t literal_keys = 0;
    uint64_t all_keys = 0;
    for (const ScriptItem& item : parsed.items) {
        all_keys += item.count;
        if (item.action == ScriptAction::Key && KeyText(item.key).empty())
            literal_keys += item.count;
    }
    if (literal_keys <= 1u << 16) {
        const std::string written = WriteScript(parsed.items);
        const ParsedKeyScript again = ParseKeyScript(written);
        FUZZ_CHECK(!again.error);
        FUZZ_CHECK(again.items == parsed.items);
    }

    if (all_keys <= 1u << 16) {
        KeyScriptCursor cursor(parsed.items);
        for (const ScriptItem& item : parsed.items) {
            for (uint32_t i = 0; i < item.count; ++i) {
                if (item.action == ScriptAction::Wait) {
                    FUZZ_CHECK(cursor.AtWait());
                    FUZZ_CHECK(cursor.TakeWait() == item.wait_ms);
                } else if (item.action == ScriptAction::Snap) {
                    FUZZ_CHECK(cursor.AtSnap());
                    cursor.TakeSnap();
                } else {
                    FUZZ_CHECK(!cursor.AtSnap());
                    FUZZ_CHECK(cursor.HasKey());
                    FUZZ_CHECK(cursor.TakeKey() == item.key);
                }
            }
        }
        FUZZ_CHECK(!cursor.HasKey());
        FUZZ_CHECK(!cursor.AtSnap());
    }
    return 0;
}
