// SDL key events to PC key codes.
#include "platform/hosts/windowkeys.h"

#include "platform/console/cp437.h"
#include "platform/keys/keycodes.h"

namespace platform {

// The cases run from specific to general: function keys, keys without a character, then letters.
// Alt here means left Alt, so a letter with right Alt alone gives nothing and its character can
// come as text.
std::optional<Key> MapWindowKey(const WindowKey& event) {
    const bool alt = (event.modifiers & KMOD_LALT) != 0;
    const bool ctrl = (event.modifiers & KMOD_CTRL) != 0;
    const SDL_Keycode k = event.keycode;
    // SDL numbers F1 to F12 without a gap, so the distance from F1 plus one is the key's number:
    // F3 gives 2 + 1 = 3.
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return FunctionKey(static_cast<int>(k - SDLK_F1) + 1);
    switch (k) {
    case SDLK_UP: return Key::Extended(scan::kUp);
    case SDLK_DOWN: return Key::Extended(scan::kDown);
    case SDLK_LEFT: return Key::Extended(scan::kLeft);
    case SDLK_RIGHT: return Key::Extended(scan::kRight);
    case SDLK_HOME: return Key::Extended(scan::kHome);
    case SDLK_END: return Key::Extended(scan::kEnd);
    case SDLK_PAGEUP: return Key::Extended(scan::kPgUp);
    case SDLK_PAGEDOWN: return Key::Extended(scan::kPgDn);
    case SDLK_INSERT: return Key::Extended(scan::kIns);
    case SDLK_DELETE: return Key::Extended(scan::kDel);
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Char(kEnter);
    case SDLK_ESCAPE: return Key::Char(kEsc);
    case SDLK_BACKSPACE: return Key::Char(kBackspace);
    case SDLK_TAB: return Key::Char(kTab);
    default: break;
    }
    // SDL's letter keycodes are the lower-case ASCII codes, whatever Shift says. Alt is tested
    // before Ctrl and wins when both are held. Ctrl+C gives 'c' - 'a' + 1 = 3.
    if (k >= SDLK_a && k <= SDLK_z) {
        if (alt)
            return Key::Extended(*AltLetterScanCode(static_cast<char>(k)));
        if (ctrl)
            return Key::Char(static_cast<uint8_t>(k - SDLK_a + 1));
    }
    return std::nullopt;
}

SaveKey WindowSaveKey(const WindowKey& event) {
    if (event.keycode == SDLK_PRINTSCREEN)
        return (event.modifiers & KMOD_SHIFT) != 0 ? SaveKey::Pdf : SaveKey::Png;
    // Ctrl+Shift+S and Ctrl+Alt+P therefore save nothing, while PrtSc above looks at Shift alone.
    const bool ctrl_alone = (event.modifiers & KMOD_CTRL) != 0 && (event.modifiers & (KMOD_ALT | KMOD_SHIFT)) == 0;
    if (ctrl_alone && event.keycode == SDLK_s)
        return SaveKey::Png;
    if (ctrl_alone && event.keycode == SDLK_p)
        return SaveKey::Pdf;
    return SaveKey::None;
}

bool IsFullScreenKey(const WindowKey& event) {
    if (event.keycode == SDLK_F11)
        return true;
    return (event.keycode == SDLK_RETURN || event.keycode == SDLK_KP_ENTER) && (event.modifiers & KMOD_ALT) != 0;
}

bool IsCurveSoundKey(const WindowKey& event) {
    return event.keycode == SDLK_k && (event.modifiers & KMOD_ALT) != 0 && (event.modifiers & KMOD_CTRL) == 0;
}

std::vector<Key> MapWindowText(std::string_view utf8, uint16_t modifiers) {
    std::vector<Key> keys;
    if (modifiers & KMOD_LALT)
        return keys;
    while (!utf8.empty()) {
        const auto ch = DecodeUtf8(utf8);
        // A length of zero must end the loop too, since removing no bytes would repeat it forever.
        if (!ch || ch->length == 0)
            break;
        // Control codes are dropped because Enter, Tab and their like already come from
        // MapWindowKey and would count twice.
        if (const auto code = CodePointToCp437(ch->cp); code && *code >= ' ')
            keys.push_back(Key::Char(*code));
        utf8.remove_prefix(ch->length);
    }
    return keys;
}

} // namespace platform
