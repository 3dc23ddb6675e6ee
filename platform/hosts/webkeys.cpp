// Browser key events to PC key codes.
#include "platform/hosts/webkeys.h"

#include "platform/console/cp437.h"
#include "platform/keys/keycodes.h"

namespace platform {
namespace {

std::optional<Key> NamedKey(std::string_view key) {
    struct Named {
        std::string_view name;
        Key key;
    };
    static const Named kNamed[] = {
        {"ArrowUp", Key::Extended(scan::kUp)},
        {"ArrowDown", Key::Extended(scan::kDown)},
        {"ArrowLeft", Key::Extended(scan::kLeft)},
        {"ArrowRight", Key::Extended(scan::kRight)},
        {"Home", Key::Extended(scan::kHome)},
        {"End", Key::Extended(scan::kEnd)},
        {"PageUp", Key::Extended(scan::kPgUp)},
        {"PageDown", Key::Extended(scan::kPgDn)},
        {"Insert", Key::Extended(scan::kIns)},
        {"Delete", Key::Extended(scan::kDel)},
        {"Enter", Key::Char(kEnter)},
        {"Escape", Key::Char(kEsc)},
        {"Backspace", Key::Char(kBackspace)},
        {"Tab", Key::Char(kTab)},
    };
    for (const Named& n : kNamed)
        if (n.name == key)
            return n.key;
    // "F1" .. "F12"
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F' && key[1] >= '1' && key[1] <= '9') {
        int n = key[1] - '0';
        if (key.size() == 3) {
            if (key[2] < '0' || key[2] > '9')
                return std::nullopt;
            n = n * 10 + (key[2] - '0');
        }
        if (n <= 12)
            return FunctionKey(n);
    }
    return std::nullopt;
}

// The letter of a press with Alt or Ctrl: the layout's letter where the browser
// gives one, else the letter printed on the physical key ("KeyQ"), since some
// systems turn Alt+letter into another character.
std::optional<char> LetterOf(const BrowserKey& event) {
    if (event.key.size() == 1) {
        const char c = event.key[0];
        if (c >= 'a' && c <= 'z')
            return c;
        if (c >= 'A' && c <= 'Z')
            return static_cast<char>(c - 'A' + 'a');
    }
    if (event.code.size() == 4 && event.code.substr(0, 3) == "Key" && event.code[3] >= 'A' && event.code[3] <= 'Z')
        return static_cast<char>(event.code[3] - 'A' + 'a');
    return std::nullopt;
}

} // namespace

std::optional<Key> MapBrowserKey(const BrowserKey& event) {
    const KeyModifier m = event.modifiers;
    if (Has(m, KeyModifier::Meta))
        return std::nullopt;
    if (const auto named = NamedKey(event.key))
        return named;

    // Alt together with Ctrl is how some systems report AltGr: a typed character.
    const bool alt_graph = Has(m, KeyModifier::AltGraph) || (Has(m, KeyModifier::Alt) && Has(m, KeyModifier::Ctrl));
    if (!alt_graph && Has(m, KeyModifier::Alt)) {
        if (const auto letter = LetterOf(event))
            return Key::Extended(*AltLetterScanCode(*letter));
        return std::nullopt;
    }
    if (!alt_graph && Has(m, KeyModifier::Ctrl)) {
        if (const auto letter = LetterOf(event))
            return Key::Char(static_cast<uint8_t>(*letter - 'a' + 1));
        return std::nullopt;
    }

    // A typed character: exactly one code point that CP437 can show.
    const auto ch = DecodeUtf8(event.key);
    if (!ch || ch->length == 0 || ch->length != event.key.size())
        return std::nullopt;
    const auto code = CodePointToCp437(ch->cp);
    if (!code || *code < ' ')
        return std::nullopt;
    return Key::Char(*code);
}

} // namespace platform
