// The elementary functions on Real6. Each is a fixed sequence of Real6
// operations with fixed constants, so its result is determined to the last
// bit; several constants deliberately differ from the Real6 nearest to their
// mathematical value, and the sequences must be kept operation for operation.
#pragma once

#include "mathcore/real6.h"

namespace mathcore {

// Square root; error 207 for x < 0. A zero is returned unchanged.
Real6 Sqrt(Real6 x);
// Natural logarithm; error 207 for x <= 0. Results below 2^-26 in magnitude are zero.
Real6 Ln(Real6 x);
// e^x; error 205 when e^|x| exceeds the largest Real6 (|x| above about 88.03),
// for either sign of x.
Real6 Exp(Real6 x);
// Sine of x in radians.
Real6 Sin(Real6 x);
// x with its fraction cut toward zero.
Real6 Int(Real6 x);
// Subtract(x, Int(x)).
Real6 Frac(Real6 x);

// Constants of the functions, by their bits.
namespace constants {
inline constexpr Real6 kTwoPi = Real6::FromWords(0x2183, 0xDAA2, 0x490F); // nearest to 2 pi
inline constexpr Real6 kPi = Real6::FromWords(0x2182, 0xDAA2, 0x490F);
inline constexpr Real6 kHalfPi = Real6::FromWords(0x2181, 0xDAA2, 0x490F);
inline constexpr Real6 kLn2 = Real6::FromWords(0xD280, 0x17F7, 0x3172);     // nearest
inline constexpr Real6 kHalfLn2 = Real6::FromWords(0xD27F, 0x17F7, 0x3172); // nearest
// One unit in the last place above the nearest values of 1/sqrt(2) and sqrt(2).
inline constexpr Real6 kOneOverRoot2 = Real6::FromWords(0xFB80, 0xF333, 0x3504);
inline constexpr Real6 kRoot2 = Real6::FromWords(0xFB81, 0xF333, 0x3504);
inline constexpr Real6 kOne = Real6::FromWords(0x0081, 0x0000, 0x0000);
inline constexpr Real6 kMinusOne = Real6::FromWords(0x0081, 0x0000, 0x8000);
} // namespace constants

} // namespace mathcore
