// Key names and the scan codes of the PC keyboard.
#include "platform/keys/keycodes.h"

#include <array>

namespace platform {

// Finds the codes of PC keys in fixed tables, by function key number, by letter or by name.
// KeyByName tries its list of names first, then reads the digits after an f itself and leaves the
// code to FunctionKey. An unknown name or a character that is no letter gives an empty optional,
// whereas FunctionKey throws std::out_of_range through at() when n is outside 1 to 12.
Key FunctionKey(int n) {
    static constexpr std::array<uint8_t, 12> kScan = {
        scan::kF1, scan::kF2, scan::kF3, scan::kF4,  scan::kF5,  scan::kF6,
        scan::kF7, scan::kF8, scan::kF9, scan::kF10, scan::kF11, scan::kF12,
    };
    return Key::Extended(kScan.at(static_cast<size_t>(n - 1)));
}

std::optional<uint8_t> AltLetterScanCode(char letter) {
    // Scan codes of the letter keys, A to Z, in their keyboard rows.
    static constexpr std::array<uint8_t, 26> kScan = {
        30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, // A..M
        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44, // N..Z
    };
    // The table is in alphabetical order, so the distance from the first letter is the index: 'c'
    // and 'C' both give 2 and so 46.
    if (letter >= 'a' && letter <= 'z')
        return kScan[letter - 'a'];
    if (letter >= 'A' && letter <= 'Z')
        return kScan[letter - 'A'];
    return std::nullopt;
}

std::optional<Key> KeyByName(std::string_view name) {
    struct Named {
        std::string_view name;
        Key key;
    };
    static const Named kNamed[] = {
        {"enter", Key::Char(kEnter)},           {"esc", Key::Char(kEsc)},
        {"bksp", Key::Char(kBackspace)},        {"tab", Key::Char(kTab)},
        {"space", Key::Char(kSpace)},           {"up", Key::Extended(scan::kUp)},
        {"down", Key::Extended(scan::kDown)},   {"left", Key::Extended(scan::kLeft)},
        {"right", Key::Extended(scan::kRight)}, {"home", Key::Extended(scan::kHome)},
        {"end", Key::Extended(scan::kEnd)},     {"pgup", Key::Extended(scan::kPgUp)},
        {"pgdn", Key::Extended(scan::kPgDn)},   {"ins", Key::Extended(scan::kIns)},
        {"del", Key::Extended(scan::kDel)},
    };
    for (const Named& n : kNamed)
        if (n.name == name)
            return n.key;
    // f1 .. f12, without leading zeros.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' && name[1] >= '1' && name[1] <= '9') {
        // For "f12" n is 1 and then 1 * 10 + 2 = 12; "f13" gives 13 and falls through to the empty
        // result.
        int n = name[1] - '0';
        if (name.size() == 3) {
            if (name[2] < '0' || name[2] > '9')
                return std::nullopt;
            n = n * 10 + (name[2] - '0');
        }
        if (n <= 12)
            return FunctionKey(n);
    }
    return std::nullopt;
}

} // namespace platform
