// Runs the Real6 operations on arbitrary operands: any six bytes, also the
// ones with exponent byte 0 and garbage in the others, which are zero whatever
// they hold. An operation may end only with the fatal errors it can raise:
//   Add, Subtract, Multiply, Sqr   205
//   Divide                         200 (zero divisor), else 205
//   Trunc, Round                   207, exactly when the result is outside int32
//   Sqrt                           207, exactly for a nonzero negative operand
//   Ln                             207, exactly for zero or a negative operand
//   Exp                            205, never below |x| = 64, always from 128 on
//   Sin, Int, Frac, Compare, the text conversions   none
// Any other code, or any other exception, aborts. Where a second opinion
// exists it is asked: Add, Multiply and Divide against the bit-wise reference,
// Times10 against Multiply by 10, Trunc and Round against the reference's
// integer parts, Int against Trunc, FromLongInt against Trunc, and a value
// with exponent byte 0 against the clean zero of its sign.
//
// Input: operand a (6 bytes), operand b (6 bytes), then a control byte for
// ScalePow10 and the formatting widths; missing bytes are zero.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/fuzz_entry.h"
#include "mathcore/fatal.h"
#include "mathcore/real6.h"
#include "mathcore/realfunc.h"
#include "mathcore/realtext.h"
#include "tests/mathcore/reference.h"

namespace {

using namespace mathcore;

// The fatal error code an operation ended with, 0 when it returned.
template <typename Operation>
int ErrorOf(Operation operation) {
    try {
        operation();
    } catch (const FatalError& error) {
        return error.code();
    } catch (...) {
        FUZZ_CHECK(!"an exception other than FatalError");
    }
    return 0;
}

// The result of an arithmetic operation, or nothing after error 205.
template <typename Operation>
std::optional<Real6> ResultOf(Operation operation) {
    std::optional<Real6> z;
    const int code = ErrorOf([&] { z = operation(); });
    FUZZ_CHECK(code == 0 || code == RuntimeError::FloatOverflow);
    return code == 0 ? z : std::nullopt;
}

bool SameResult(const std::optional<Real6>& x, const std::optional<Real6>& y) {
    return x.has_value() == y.has_value() && (!x || Same(*x, *y));
}

Real6 Operand(const std::uint8_t* data, std::size_t size, std::size_t offset) {
    std::array<std::uint8_t, 6> bytes{};
    for (std::size_t i = 0; i < 6 && offset + i < size; ++i)
        bytes[i] = data[offset + i];
    return Real6::FromBytes(bytes);
}

void CheckArithmetic(Real6 a, Real6 b) {
    FUZZ_CHECK(SameResult(ResultOf([&] { return Add(a, b); }), reference::Add(a, b)));
    FUZZ_CHECK(SameResult(ResultOf([&] { return Subtract(a, b); }), reference::Add(a, Negate(b))));
    FUZZ_CHECK(SameResult(ResultOf([&] { return Multiply(a, b); }), reference::Multiply(a, b)));
    FUZZ_CHECK(SameResult(ResultOf([&] { return Sqr(a); }), reference::Multiply(a, a)));

    std::optional<Real6> quotient;
    const int code = ErrorOf([&] { quotient = Divide(a, b); });
    if (b.is_zero()) {
        FUZZ_CHECK(code == RuntimeError::DivisionByZero);
    } else {
        FUZZ_CHECK(code == 0 || code == RuntimeError::FloatOverflow);
        FUZZ_CHECK(SameResult(code == 0 ? quotient : std::nullopt, reference::Divide(a, b)));
    }

    // Compare is an order: reflexive and antisymmetric.
    FUZZ_CHECK(Compare(a, a) == Ordering::Equal);
    const Ordering ab = Compare(a, b);
    const Ordering ba = Compare(b, a);
    FUZZ_CHECK((ab == Ordering::Equal) == (ba == Ordering::Equal));
    FUZZ_CHECK((ab == Ordering::Less) == (ba == Ordering::Greater));

    const std::optional<Real6> times_ten = Times10(a);
    FUZZ_CHECK(SameResult(times_ten, ResultOf([&] { return Multiply(a, FromLongInt(10)); })));
}

void CheckIntegers(Real6 a, std::int32_t n) {
    const int e = a.exponent();
    std::int32_t truncated = 0;
    const int trunc_code = ErrorOf([&] { truncated = Trunc(a); });
    std::int32_t rounded = 0;
    const int round_code = ErrorOf([&] { rounded = Round(a); });
    FUZZ_CHECK(trunc_code == 0 || trunc_code == RuntimeError::InvalidFloatOperation);
    FUZZ_CHECK(round_code == 0 || round_code == RuntimeError::InvalidFloatOperation);

    if (e < 128) {
        FUZZ_CHECK(trunc_code == 0 && truncated == 0);
        FUZZ_CHECK(round_code == 0 && rounded == 0);
    } else if (e > 159) {
        FUZZ_CHECK(trunc_code == RuntimeError::InvalidFloatOperation &&
                   round_code == RuntimeError::InvalidFloatOperation);
    } else {
        const std::uint64_t t = reference::TruncMagnitude(a);
        const std::uint64_t r = reference::RoundMagnitude(a);
        const std::int64_t sign = a.is_negative() ? -1 : 1;
        FUZZ_CHECK((trunc_code == RuntimeError::InvalidFloatOperation) == (t >= 0x8000'0000u));
        FUZZ_CHECK((round_code == RuntimeError::InvalidFloatOperation) == (r >= 0x8000'0000u));
        if (trunc_code == 0)
            FUZZ_CHECK(truncated == sign * std::int64_t(t));
        if (round_code == 0)
            FUZZ_CHECK(rounded == sign * std::int64_t(r));
    }

    // Int cuts the fraction like Trunc, without Trunc's range.
    Real6 whole;
    FUZZ_CHECK(ErrorOf([&] { whole = Int(a); }) == 0);
    if (trunc_code == 0) {
        if (truncated == 0)
            FUZZ_CHECK(whole.is_zero());
        else
            FUZZ_CHECK(Same(whole, FromLongInt(truncated)));
    }
    Real6 fraction;
    FUZZ_CHECK(ErrorOf([&] { fraction = Frac(a); }) == 0);
    FUZZ_CHECK(fraction.exponent() <= 128); // |Frac| < 1

    // Every int32 is exact as a Real6.
    const Real6 exact = FromLongInt(n);
    std::int32_t back = 0;
    FUZZ_CHECK(ErrorOf([&] { back = Trunc(exact); }) == (n == INT32_MIN ? RuntimeError::InvalidFloatOperation : 0));
    if (n != INT32_MIN)
        FUZZ_CHECK(back == n);
    FUZZ_CHECK(ErrorOf([&] { back = Round(exact); }) == (n == INT32_MIN ? RuntimeError::InvalidFloatOperation : 0));
    if (n != INT32_MIN)
        FUZZ_CHECK(back == n);
}

void CheckFunctions(Real6 a) {
    Real6 z;
    const int sqrt_code = ErrorOf([&] { z = Sqrt(a); });
    FUZZ_CHECK(sqrt_code == (!a.is_zero() && a.is_negative() ? RuntimeError::InvalidFloatOperation : 0));
    if (sqrt_code == 0) {
        FUZZ_CHECK(!z.is_negative() || z.is_zero());
        if (a.is_zero())
            FUZZ_CHECK(Same(z, a));
    }
    FUZZ_CHECK(ErrorOf([&] { z = Ln(a); }) ==
               (a.is_zero() || a.is_negative() ? RuntimeError::InvalidFloatOperation : 0));

    const int exp_code = ErrorOf([&] { z = Exp(a); });
    FUZZ_CHECK(exp_code == 0 || exp_code == RuntimeError::FloatOverflow);
    if (a.exponent() < 135) // |a| < 64
        FUZZ_CHECK(exp_code == 0);
    if (a.exponent() >= 136) // |a| >= 128
        FUZZ_CHECK(exp_code == RuntimeError::FloatOverflow);

    FUZZ_CHECK(ErrorOf([&] { z = Sin(a); }) == 0);
}

// A value with exponent byte 0 is zero whatever its other bytes hold: it
// compares, multiplies, divides, converts and prints as the zero of its sign.
void CheckZero(Real6 a, Real6 b, int control) {
    if (!a.is_zero())
        return;
    const Real6 zero = a.is_negative() ? Negate(Real6()) : Real6();
    FUZZ_CHECK(Compare(a, zero) == Ordering::Equal);
    FUZZ_CHECK(SameResult(ResultOf([&] { return Multiply(a, b); }), Real6()));
    FUZZ_CHECK(SameResult(ResultOf([&] { return Multiply(b, a); }), Real6()));
    FUZZ_CHECK(SameResult(ResultOf([&] { return Add(b, a); }), b));
    FUZZ_CHECK(ErrorOf([&] { Divide(b, a); }) == RuntimeError::DivisionByZero);
    if (!b.is_zero())
        FUZZ_CHECK(SameResult(ResultOf([&] { return Divide(a, b); }), Real6()));
    const int decimals = control % 29 - 14;
    FUZZ_CHECK(FormatReal(a, decimals) == FormatReal(zero, decimals));
    FUZZ_CHECK(WriteReal(a, 17) == WriteReal(zero, 17));
}

void CheckScaling(Real6 a, int control) {
    const int n = control % 41 - 20 + (control & 0x80 ? (control & 0x40 ? 20 : -20) : 0); // -40 .. 40
    std::optional<Real6> z;
    FUZZ_CHECK(ErrorOf([&] { z = ScalePow10(a, n); }) == 0);
    if (n < -38 || n > 38)
        FUZZ_CHECK(!z.has_value());
}

void CheckText(Real6 a, int control) {
    int code = ErrorOf([&] {
        const RealDigitString digits = RealDigits(a);
        for (char d : digits.digits)
            FUZZ_CHECK(d >= '0' && d <= '9');
        if (a.is_zero())
            FUZZ_CHECK(digits.exponent == 0 && digits.digits[0] == '0');
        else
            FUZZ_CHECK(digits.digits[0] != '0');

        const int decimals = control % 29 - 14; // beyond the clamp on both sides
        FUZZ_CHECK(FormatReal(a, decimals).size() <= kMaxRealText);
        for (int extreme : {INT32_MIN, INT32_MAX})
            FUZZ_CHECK(FormatReal(a, extreme).size() <= kMaxRealText);

        const int width = control % 83 - 2;
        const std::string written = WriteReal(a, width, decimals);
        FUZZ_CHECK(written.size() <= std::max<std::size_t>(std::size_t(std::max(width, 0)), kMaxRealText));
        FUZZ_CHECK(written.size() >= std::size_t(std::max(width, 0)));

        const int capacity = control % 70 - 3;
        const std::string stored = StrReal(a, width, decimals, capacity);
        FUZZ_CHECK(stored.size() <= std::size_t(std::max(capacity, 0)));
    });
    FUZZ_CHECK(code == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Real6 a = Operand(data, size, 0);
    const Real6 b = Operand(data, size, 6);
    const int control = size > 12 ? data[12] : 0;
    std::int32_t n = 0;
    std::memcpy(&n, a.bytes().data() + 1, 4);

    CheckArithmetic(a, b);
    CheckIntegers(a, n);
    CheckFunctions(a);
    CheckZero(a, b, control);
    CheckScaling(a, control);
    CheckText(a, control);
    return 0;
}
