// The PC key codes, defined here once: every host maps its keys to them and
// every program compares ReadKey's results with them. Ordinary keys give
// their character code; an extended key gives kExtendedPrefix and then its
// scan code.
#pragma once

#include "platform/keys/key.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

namespace scan {
// The function keys: F1..F10 in a row, F11 and F12 far above them.
inline constexpr uint8_t kF1 = 59;
inline constexpr uint8_t kF2 = 60;
inline constexpr uint8_t kF3 = 61;
inline constexpr uint8_t kF4 = 62;
inline constexpr uint8_t kF5 = 63;
inline constexpr uint8_t kF6 = 64;
inline constexpr uint8_t kF7 = 65;
inline constexpr uint8_t kF8 = 66;
inline constexpr uint8_t kF9 = 67;
inline constexpr uint8_t kF10 = 68;
inline constexpr uint8_t kF11 = 133;
inline constexpr uint8_t kF12 = 134;
inline constexpr uint8_t kHome = 71;
inline constexpr uint8_t kUp = 72;
inline constexpr uint8_t kPgUp = 73;
inline constexpr uint8_t kLeft = 75;
inline constexpr uint8_t kRight = 77;
inline constexpr uint8_t kEnd = 79;
inline constexpr uint8_t kDown = 80;
inline constexpr uint8_t kPgDn = 81;
inline constexpr uint8_t kIns = 82;
inline constexpr uint8_t kDel = 83;
} // namespace scan

// ReadKey's first byte of an extended key.
inline constexpr uint8_t kExtendedPrefix = 0;

inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kEsc = 27;
inline constexpr uint8_t kSpace = 32;

// The extended key of function key n (1..12).
Key FunctionKey(int n);

// The scan code that Alt+letter gives (either case), if `letter` is one.
std::optional<uint8_t> AltLetterScanCode(char letter);

// Named keys in lower case: enter esc bksp tab space f1..f12 up down left right
// home end pgup pgdn ins del.
std::optional<Key> KeyByName(std::string_view lower_case_name);

} // namespace platform
