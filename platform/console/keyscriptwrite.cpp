// Writing key script items as text.
#include "platform/console/keyscriptwrite.h"

#include "platform/console/cp437.h"
#include "platform/keys/keycodes.h"

#include <array>
#include <optional>

namespace platform {
namespace {

// Turns key script items back into text that ParseKeyScript can read. ScriptItemText looks for a
// name first, through KeyName, and falls back to the character itself; KeyScriptText strings the
// results together. Names are found by asking KeyByName, the parser's own lookup, what each entry
// of this table means, so both directions agree on the keys.
constexpr std::array<std::string_view, 27> kKeyNames = {
    "Enter", "Esc", "Bksp", "Tab", "Space", "F1",   "F2",    "F3",   "F4",  "F5",   "F6",   "F7",  "F8",  "F9",
    "F10",   "F11", "F12",  "Up",  "Down",  "Left", "Right", "Home", "End", "PgUp", "PgDn", "Ins", "Del",
};

// KeyByName is given lower case by the parser as well; the names here are plain ASCII, where 'A'
// (65) + 32 is 'a' (97).
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return out;
}

// The script name of a key, if it has one.
std::optional<std::string> KeyName(Key key) {
    for (std::string_view name : kKeyNames)
        if (KeyByName(Lower(name)) == key)
            return std::string(name);
    // Letters are tried only for extended keys, as only these carry a scan code to compare.
    if (key.IsExtended())
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            if (AltLetterScanCode(letter) == key.scan)
                return std::string("Alt+") + letter;
    return std::nullopt;
}

// A character key as the character that parses back into it.
std::string CharacterText(uint8_t code) {
    if (code == '{')
        return "{{";
    const char32_t cp = Cp437ToCodePoint(code);
    // A code whose character does not map back to the same code gives no text, rather than text
    // that would parse as another key.
    if (CodePointToCp437(cp) != code)
        return "";
    std::string text;
    AppendUtf8(text, cp);
    return text;
}

} // namespace

std::string ScriptItemText(const ScriptItem& item) {
    switch (item.action) {
    case ScriptAction::Snap: return item.count > 1 ? "{Snap*" + std::to_string(item.count) + "}" : "{Snap}";
    case ScriptAction::Wait: return "{Wait " + std::to_string(item.wait_ms) + "}";
    case ScriptAction::Key: break;
    }
    if (const auto name = KeyName(item.key))
        return "{" + *name + (item.count > 1 ? "*" + std::to_string(item.count) : "") + "}";
    if (item.key.IsExtended())
        return "";
    const std::string one = CharacterText(item.key.code);
    std::string text;
    if (one.empty())
        return text;
    // An unnamed character is written out count times instead of with *N: x with a count of 3
    // gives "xxx".
    text.reserve(one.size() * item.count);
    for (uint32_t i = 0; i < item.count; ++i)
        text += one;
    return text;
}

std::string AdapterItemText(std::string_view adapter) { return "{Adapter " + std::string(adapter) + "}"; }

std::string KeyScriptText(const KeyScript& items, std::string_view adapter) {
    // The adapter has to come first, because the parser refuses it after any item.
    std::string text = adapter.empty() ? "" : AdapterItemText(adapter);
    for (const ScriptItem& item : items)
        text += ScriptItemText(item);
    return text;
}

} // namespace platform
