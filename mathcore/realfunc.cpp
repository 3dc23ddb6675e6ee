// Sqrt, Ln, Exp, Sin, Int and Frac as fixed sequences of Real6 operations.
// The polynomial tables are given by their bits; they are close to the Taylor
// coefficients, and three sine entries are not the nearest Real6 of those.
#include "mathcore/realfunc.h"

#include "mathcore/fatal.h"

#include <span>

namespace mathcore {

namespace {

using namespace constants;

// ±1/15!, ±1/13!, ... ±1/3!, highest order first.
constexpr std::array<Real6, 7> kSineTable = {
    Real6::FromWords(0x9D58, 0x9F39, 0xD73F), // -7.6471637318E-13 (one unit below the nearest)
    Real6::FromWords(0x4360, 0x309D, 0x3092), //  1.6059043837E-10
    Real6::FromWords(0xAA67, 0x283F, 0xD732), // -2.5052103056E-08 (not the nearest)
    Real6::FromWords(0xB66E, 0x1D2A, 0x38EF), //  2.7557319224E-06
    Real6::FromWords(0x0D74, 0x00D0, 0xD00D), // -1.9841269841E-04
    Real6::FromWords(0x887A, 0x8888, 0x0888), //  8.3333333333E-03 (one unit below the nearest)
    Real6::FromWords(0xAB7E, 0xAAAA, 0xAAAA), // -1.6666666667E-01
};

// 1/13, 1/11, 1/9, 1/7, 1/5, 1/3 (nearest).
constexpr std::array<Real6, 6> kLogTable = {
    Real6::FromWords(0x8A7D, 0xD89D, 0x1D89), Real6::FromWords(0xE97D, 0x8BA2, 0x3A2E),
    Real6::FromWords(0x8E7D, 0x38E3, 0x638E), Real6::FromWords(0x497E, 0x2492, 0x1249),
    Real6::FromWords(0xCD7E, 0xCCCC, 0x4CCC), Real6::FromWords(0xAB7F, 0xAAAA, 0x2AAA),
};

// (ln 2)^k / k! for k = 8 down to 1 (nearest).
constexpr std::array<Real6, 8> kExpTable = {
    Real6::FromWords(0x2E6D, 0x111D, 0x3160), // 1.3215486790E-06
    Real6::FromWords(0x4670, 0xFE2C, 0x7FE5), // 1.5252733804E-05
    Real6::FromWords(0x3674, 0x897C, 0x2184), // 1.5403530393E-04
    Real6::FromWords(0x5377, 0xFF3C, 0x2EC3), // 1.3333558146E-03
    Real6::FromWords(0xD27A, 0x5B7D, 0x1D95), // 9.6181291076E-03
    Real6::FromWords(0x257C, 0x46B8, 0x6358), // 5.5504108665E-02
    Real6::FromWords(0x167E, 0xEFFC, 0x75FD), // 2.4022650696E-01
    Real6::FromWords(0xD280, 0x17F7, 0x3172), // 6.9314718056E-01
};

// 1 + z*(c[n-1] + z*(c[n-2] + ... + z*c[0])), evaluated from c[0] outwards.
Real6 Poly(Real6 z, std::span<const Real6> table) {
    Real6 acc = Multiply(table[0], z);
    for (std::size_t k = 1; k < table.size(); ++k)
        acc = Multiply(Add(acc, table[k]), z);
    return Add(acc, kOne);
}

// x * Poly(x^2, table).
Real6 PolyOdd(Real6 x, std::span<const Real6> table) { return Multiply(Poly(Multiply(x, x), table), x); }

// Doubling and halving by the exponent byte, exact; the caller guarantees the
// byte stays within 1..255 for a nonzero x. A zero stays zero.
Real6 Twice(Real6 x) { return x.is_zero() ? x : x.WithExponent(std::uint8_t(x.exponent() + 1)); }
Real6 Half(Real6 x) { return x.is_zero() ? x : x.WithExponent(std::uint8_t(x.exponent() - 1)); }

bool NotLess(Real6 a, Real6 b) { return Compare(a, b) != Ordering::Less; }

} // namespace

// Sqrt
// Method: Newton's iteration y' = (x / y + y) / 2 from an estimate that halves
//   the binary exponent of x and keeps its mantissa, until a step changes y by
//   less than 2^-20 of the estimate's magnitude.
// Special cases: a zero (of either sign) is returned unchanged; x < 0 is
//   error 207.
// Accuracy: below one unit in the last place (0.84 at most over 3000 random
//   arguments of all magnitudes).
Real6 Sqrt(Real6 x) {
    if (x.is_zero())
        return x;
    if (x.is_negative())
        FatalRuntimeError(RuntimeError::InvalidFloatOperation, ErrorSource::Sqrt);
    const int halved = 128 + ((x.exponent() - 128) >> 1);
    Real6 y = x.WithExponent(std::uint8_t(halved));
    const int threshold = halved - 20;
    for (;;) {
        const Real6 next = Half(Add(Divide(x, y), y));
        const Real6 step = Subtract(next, y);
        y = next;
        if (step.exponent() < threshold)
            return y;
    }
}

// Ln
// Method: x = m * 2^k with 1 <= m < 2; u = m / sqrt(2) lies in [0.707, 1.415);
//   ln u = 2 atanh(t) with t = (u - 1) / (u + 1), |t| < 0.172, from the odd
//   series in t up to t^13; ln x = k ln 2 + ln 2 / 2 + ln u.
// Special cases: x <= 0 (also a negative zero) is error 207; a result below
//   2^-26 in magnitude becomes zero, so Ln(1) is exactly 0.
// Accuracy: within about 3 units in the last place away from x = 1; for
//   0.5 <= x <= 2 the absolute error stays below 2^-38, so small results lose
//   relative accuracy, and results below 2^-26 are dropped altogether.
Real6 Ln(Real6 x) {
    if (x.is_zero() || x.is_negative())
        FatalRuntimeError(RuntimeError::InvalidFloatOperation, ErrorSource::Ln);
    const int k = x.exponent() - 129;
    const Real6 m = x.WithExponent(129);
    const Real6 u = Multiply(m, kOneOverRoot2);
    const Real6 t = Divide(Add(kMinusOne, u), Add(kOne, u));
    Real6 r = Twice(PolyOdd(t, kLogTable));
    r = Add(r, kHalfLn2);
    r = Add(Multiply(FromLongInt(k), kLn2), r);
    if (r.exponent() < 103)
        return Real6();
    return r;
}

// Exp
// Method: y = |x| / ln 2 = j/2 + f with j = Round(2y) and |f| <= 1/4;
//   2^f from its series in f up to f^8, times sqrt(2) when j is odd, times
//   2^(j div 2) through the exponent byte; a negative x takes the reciprocal.
// Special cases: Exp(0) is exactly 1. e^|x| above the largest Real6 is error
//   205, also for negative x whose true result would merely be tiny.
// Accuracy: within about 2.5 units in the last place for |x| < 1; beyond,
//   the rounding of |x| / ln 2 makes the error grow about in proportion to
//   |x| (some 50 units near |x| = 60).
Real6 Exp(Real6 x) {
    const bool negative = x.is_negative();
    const Real6 y = Divide(Abs(x), kLn2);
    if (y.exponent() >= 136)
        FatalRuntimeError(RuntimeError::FloatOverflow, ErrorSource::Exp);
    const std::int32_t j = Round(Twice(y));
    const Real6 whole = Half(FromLongInt(j));
    const Real6 f = Subtract(y, whole);
    Real6 p = Poly(f, kExpTable);
    if (j % 2 != 0)
        p = Multiply(p, kRoot2);
    const int exponent = p.exponent() + j / 2;
    if (exponent > 255)
        FatalRuntimeError(RuntimeError::FloatOverflow, ErrorSource::Exp, 1);
    p = p.WithExponent(std::uint8_t(exponent));
    if (negative)
        p = Divide(kOne, p);
    return p;
}

// Sin
// Method: reduction to [0, 2 pi) by the fraction of x / (2 pi), to [0, pi) with
//   a sign change, by symmetry to [0, pi/2]; there the odd series up to x^15.
// Special cases: |x| < 2^-21 is returned unchanged; Sin(pi) and Sin(2 pi) are 0.
// Accuracy: an absolute error below about 2^-36 for |x| < 8; negative
//   arguments are shifted by 2 pi first, so near zero the relative error can
//   be large. The reduction of large arguments loses the low bits of
//   x / (2 pi), an absolute error growing like |x| * 2^-40.
Real6 Sin(Real6 x) {
    if (x.exponent() < 108)
        return x;
    if (NotLess(Abs(x), kTwoPi))
        x = Multiply(Frac(Divide(x, kTwoPi)), kTwoPi);
    if (x.is_negative())
        x = Add(x, kTwoPi);
    bool flip = false;
    if (NotLess(x, kPi)) {
        x = Subtract(x, kPi);
        flip = true;
    }
    if (NotLess(x, kHalfPi))
        x = Add(Negate(x), kPi);
    if (x.exponent() >= 108)
        x = PolyOdd(x, kSineTable);
    if (flip && !x.is_zero())
        return Negate(x);
    return x;
}

// Int
// Method: clears the fraction bits below the binary point.
// Special cases: |x| >= 2^39 is returned unchanged (no fraction bits left);
//   |x| < 1 gives zero (six zero bytes, also for negative x).
// Accuracy: exact.
Real6 Int(Real6 x) {
    const int exp = x.exponent();
    if (exp >= 168)
        return x;
    if (exp <= 128)
        return Real6();
    const std::uint64_t cleared = ((std::uint64_t(1) << (168 - exp)) - 1) << 8;
    return Real6::FromBits(x.bits() & ~cleared);
}

// Frac
// Method: Subtract(x, Int(x)).
// Special cases: as those of Int; an integer gives zero.
// Accuracy: exact.
Real6 Frac(Real6 x) { return Subtract(x, Int(x)); }

} // namespace mathcore
