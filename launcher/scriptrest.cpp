// Splitting a parsed key script and writing it out again.
#include "launcher/scriptrest.h"

#include "platform/console/cp437.h"
#include "platform/keys/keycodes.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace launcher {

using platform::Key;
using platform::KeyScript;
using platform::ScriptAction;
using platform::ScriptItem;

namespace {

constexpr std::array<std::string_view, 27> kKeyNames = {
    "Enter", "Esc", "Bksp", "Tab", "Space", "F1",   "F2",    "F3",   "F4",  "F5",   "F6",   "F7",  "F8",  "F9",
    "F10",   "F11", "F12",  "Up",  "Down",  "Left", "Right", "Home", "End", "PgUp", "PgDn", "Ins", "Del",
};

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    return out;
}

// The script name of a key, if it has one.
std::optional<std::string> KeyName(Key key) {
    for (std::string_view name : kKeyNames)
        if (platform::KeyByName(Lower(name)) == key)
            return std::string(name);
    if (key.IsExtended())
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            if (platform::AltLetterScanCode(letter) == key.scan)
                return std::string("Alt+") + letter;
    return std::nullopt;
}

} // namespace

KeyScript ScriptRest(const KeyScript& items, uint64_t keys_taken) {
    KeyScript rest;
    auto item = items.begin();
    uint32_t used = 0; // keys of *item already taken
    while (keys_taken > 0 && item != items.end()) {
        const ScriptItem here = *item;
        if (here.action != ScriptAction::Key) {
            ++item;
            continue;
        }
        const uint64_t taken = std::min<uint64_t>(keys_taken, here.count);
        keys_taken -= taken;
        if (taken == here.count)
            ++item;
        else
            used = static_cast<uint32_t>(taken);
    }
    for (bool first = true; item != items.end(); ++item, first = false) {
        ScriptItem left = *item;
        if (first)
            left.count -= used;
        rest.Append(left);
    }
    return rest;
}

std::string KeyScriptText(const KeyScript& items) {
    std::string text;
    for (const ScriptItem& item : items) {
        if (item.action == ScriptAction::Snap) {
            text += "{Snap}";
            continue;
        }
        if (const auto name = KeyName(item.key)) {
            text += '{';
            text += *name;
            if (item.count > 1) {
                text += '*';
                text += std::to_string(item.count);
            }
            text += '}';
            continue;
        }
        if (item.key.IsExtended())
            continue; // no script names it, so no parsed script has it
        std::string one;
        if (item.key.code == '{')
            one = "{{";
        else
            platform::AppendUtf8(one, platform::Cp437ToCodePoint(item.key.code));
        for (uint32_t i = 0; i < item.count; ++i)
            text += one;
    }
    return text;
}

} // namespace launcher
