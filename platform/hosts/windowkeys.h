// The PC keys that the window's SDL events give. A key press gives the keys
// that do not arrive as text: function and cursor keys as extended keys,
// Enter, Esc, Backspace and Tab as their codes, Alt+letter (left Alt) as its
// scan code and Ctrl+letter as its control code. Typed text gives its
// characters (German letters included) as CP437 codes. F11 and Alt+Enter
// are the window's own (full screen).
#pragma once

#include "platform/host.h"

#include <SDL_keycode.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// What an SDL_KEYDOWN event says: the key and the modifiers held (KMOD_ bits).
struct WindowKey {
    SDL_Keycode keycode;
    uint16_t modifiers = KMOD_NONE;
};

// The key for the program, or nothing when the press is none of those keys
// (its character, if any, then comes as text).
std::optional<Key> MapWindowKey(const WindowKey& event);

// The window's keys that save the screen: PrtSc and Ctrl+S a PNG, Shift+PrtSc
// and Ctrl+P a PDF. Desktops often take PrtSc for their own screenshot tool,
// so the Ctrl keys reach the window where PrtSc does not; no program uses
// Ctrl+S or Ctrl+P.
enum class SaveKey : uint8_t { None, Png, Pdf };
SaveKey WindowSaveKey(const WindowKey& event);

// Whether the press switches between the window and full screen: F11, or
// Enter with either Alt. The window keeps these; no program uses them.
bool IsFullScreenKey(const WindowKey& event);
// Alt+K plays the curves of the plot as sound (platform/access/curvesound.h);
// the program never sees it.
bool IsCurveSoundKey(const WindowKey& event);

// The keys that an SDL_TEXTINPUT event's UTF-8 text gives, with the modifiers
// held at the time: nothing while left Alt is held (Alt+letter came as a key
// press); control characters and characters outside CP437 are left out, and
// the text ends at a malformed sequence.
std::vector<Key> MapWindowText(std::string_view utf8, uint16_t modifiers);

} // namespace platform
