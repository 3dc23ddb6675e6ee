// What trigkurv's keys mean, in the PC key codes of platform/keys/keycodes.h: the
// drawing keys of the modules and the menu keys.
#pragma once

#include "platform/keys/keycodes.h"

#include <cstdint>

namespace trigkurv {

// The drawing keys: one more step, a new curve, and the key that ends a module
// (its code is what every module returns).
inline constexpr uint8_t kNextStepKey = platform::kSpace;
inline constexpr uint8_t kNewCurveKey = 'n';
inline constexpr uint8_t kEndModuleKey = platform::kEsc;

// The menu keys, by scan code: F1 to F9 start the modules, F10 ends the program.
inline constexpr uint8_t kFirstModuleScan = platform::scan::kF1;
inline constexpr uint8_t kLastModuleScan = platform::scan::kF9;
inline constexpr uint8_t kEndProgramScan = platform::scan::kF10;

} // namespace trigkurv
