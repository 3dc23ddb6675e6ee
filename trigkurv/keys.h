// The key codes that trigkurv's dialogues react to.
#pragma once

#include <cstdint>

namespace trigkurv {

inline constexpr uint8_t kExtendedKey = 0; // first byte of an extended key
inline constexpr uint8_t kBackspaceKey = 8;
inline constexpr uint8_t kEnterKey = 13;
inline constexpr uint8_t kEscKey = 27;
inline constexpr uint8_t kSpaceKey = 32;
inline constexpr uint8_t kNewCurveKey = 'n';

// Scan codes of the menu keys.
inline constexpr int16_t kF1Scan = 59;
inline constexpr int16_t kF9Scan = 67;
inline constexpr int16_t kF10Scan = 68;

} // namespace trigkurv
