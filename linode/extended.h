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
//     Stored r = ExtSqrt(m * m + 1);    // one extended expression, narrowed once
//
// Ext is the extended type: the host's long double where that is the 80-bit
// format (x86-64), otherwise an emulation of it on a wider long double
// (extended_emulated.h, for WebAssembly).
#pragma once

#include "mathcore/real6.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#if LDBL_MANT_DIG == 64
namespace linode {
using Ext = long double;
inline Ext ExtSqrt(Ext x) { return sqrtl(x); }
inline Ext ExtExp(Ext x) { return expl(x); }
inline Ext ExtSin(Ext x) { return sinl(x); }
inline Ext ExtCos(Ext x) { return cosl(x); }
inline Ext ExtAbs(Ext x) { return fabsl(x); }
} // namespace linode
#elif LDBL_MANT_DIG > 64
#include "linode/extended_emulated.h"
#else
#error "linode needs a long double of at least 64 significant bits"
#endif

namespace linode {

// The exact value of r (a negative zero gives -0).
Ext Widen(mathcore::Real6 r);

// x narrowed to Real6, or nothing when its magnitude is beyond the Real6 range
// (also for an infinity or NaN).
std::optional<mathcore::Real6> TryNarrow(Ext x);

// x narrowed to Real6; FatalRuntimeError(205) when it is beyond the range, 207
// for a NaN.
mathcore::Real6 Narrow(Ext x);

// The nearest whole number, ties to even.
Ext RoundWhole(Ext x);
// The nearest integer as a device coordinate, ties to even. The caller
// guarantees that it fits 16 bits.
int16_t RoundDevice(Ext x);

// The number of a typed text, formed in extended precision: optional leading
// blanks, an optional sign, decimal digits with at most one decimal point (at
// least one digit or the point), an optional exponent ("E" or "e", an optional
// sign, at least one digit), and nothing after it. Nothing for any other text,
// an exponent of 4999 or more in magnitude, or a value beyond the extended range.
std::optional<Ext> ExtendedFromText(std::string_view text);

class Stored {
public:
    constexpr Stored() = default;
    Stored(Ext x) : bits_(Narrow(x)) {}
    // Numbers of the host's types, where Ext is a class of its own.
    template <typename T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, Ext>) Stored(T x) : bits_(Narrow(Ext(x))) {}
    constexpr explicit Stored(mathcore::Real6 r) : bits_(r) {}

    operator Ext() const { return Widen(bits_); }
    constexpr mathcore::Real6 real6() const { return bits_; }

private:
    mathcore::Real6 bits_;
};

} // namespace linode
