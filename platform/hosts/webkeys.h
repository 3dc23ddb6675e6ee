// The PC key that a browser key press gives. The page hands over what its
// keydown event says (KeyboardEvent.key, KeyboardEvent.code and the modifiers);
// the mapping is the window host's: function and cursor keys as extended keys,
// Alt+letter as its scan code, Ctrl+letter as its control code, typed
// characters (German letters included) as their CP437 codes.
#pragma once

#include "platform/host.h"

#include <optional>
#include <string_view>

namespace platform {

// Modifier bits of a browser key event.
enum class KeyModifier : unsigned {
    None = 0,
    Alt = 1,
    Ctrl = 2,
    AltGraph = 4, // the key that types a layout's third characters (@, {, €)
    Meta = 8,     // the system key; its combinations belong to the browser and system
};
constexpr KeyModifier operator|(KeyModifier a, KeyModifier b) {
    return static_cast<KeyModifier>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool Has(KeyModifier set, KeyModifier bit) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(bit)) != 0;
}

struct BrowserKey {
    std::string_view key;  // KeyboardEvent.key, UTF-8: "F6", "ArrowUp", "a", "ä", " " ...
    std::string_view code; // KeyboardEvent.code, the physical key: "KeyA", "F6" ...
    KeyModifier modifiers = KeyModifier::None;
};

// The key for the program, or nothing when the press is none of its keys (a
// lone modifier, a dead key, a character outside CP437, a system shortcut).
std::optional<Key> MapBrowserKey(const BrowserKey& event);

} // namespace platform
