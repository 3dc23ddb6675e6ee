// The number handling of linode: every real is kept as a Real6, but every
// expression is computed in the 80-bit extended format (the x86-64 `long
// double`). Widening a Real6 is exact; a result is narrowed to Real6 whenever it
// is stored: the 64-bit mantissa is rounded on its first dropped bit with ties
// away from zero, a magnitude below the smallest Real6 becomes zero, and one
// beyond the largest Real6 ends the program with runtime error 205.
//
// Stored is such a variable: it narrows on assignment and widens on use, so that
// formulas read as formulas:
//
//     Stored r = sqrtl(m * m + 1);    // one extended expression, narrowed once
#pragma once

#include "mathcore/real6.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace linode {

static_assert(std::numeric_limits<long double>::digits == 64, "linode computes in the 80-bit extended format");

// The exact value of r (a negative zero gives -0).
long double Widen(mathcore::Real6 r);

// x narrowed to Real6, or nothing when its magnitude is beyond the Real6 range
// (also for an infinity or NaN).
std::optional<mathcore::Real6> TryNarrow(long double x);

// x narrowed to Real6; FatalRuntimeError(205) when it is beyond the range, 207
// for a NaN.
mathcore::Real6 Narrow(long double x);

// The nearest whole number, ties to even.
long double RoundWhole(long double x);
// The nearest integer as a device coordinate, ties to even. The caller
// guarantees that it fits 16 bits.
int16_t RoundDevice(long double x);

// The number of a typed text, formed in extended precision: optional leading
// blanks, an optional sign, decimal digits with at most one decimal point (at
// least one digit or the point), an optional exponent ("E" or "e", an optional
// sign, at least one digit), and nothing after it. Nothing for any other text,
// an exponent of 4999 or more in magnitude, or a value beyond the extended range.
std::optional<long double> ExtendedFromText(std::string_view text);

class Stored {
public:
    constexpr Stored() = default;
    Stored(long double x) : bits_(Narrow(x)) {}
    constexpr explicit Stored(mathcore::Real6 r) : bits_(r) {}

    operator long double() const { return Widen(bits_); }
    constexpr mathcore::Real6 real6() const { return bits_; }

private:
    mathcore::Real6 bits_;
};

} // namespace linode
