// The Real6 nearest to a decimal number, for program constants that are given
// by their decimal value ("the Real6 nearest to 0.2316419"). Computed exactly
// with big integers, so it is correctly rounded (ties away from zero), unlike
// ParseReal, which reproduces the rounding of digit-by-digit input.
#pragma once

#include <string_view>

#include "mathcore/real6.h"

namespace mathcore {

// decimal: an optional sign, digits with an optional point and fraction (at
// least one digit), an optional exponent 'E'/'e' with optional sign, decimal
// exponent within -400..400 and at most 400 significant digits. Values below
// half the smallest positive Real6 give zero. Throws std::invalid_argument for
// another text and std::out_of_range when the value rounds above the largest
// Real6. Meant for constants written in the program, not for user input.
Real6 NearestReal6(std::string_view decimal);

} // namespace mathcore
