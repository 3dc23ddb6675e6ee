// The elementary functions: results of the fixed operation sequences for the
// cases the programs depend on, their errors, and properties over many values.
#include <gtest/gtest.h>

#include "mathcore/fatal.h"
#include "mathcore/real6core.h"
#include "mathcore/realfunc.h"
#include "mathcore/realtext.h"
#include "test_util.h"

namespace mathcore_test {
namespace {

using namespace mathcore;
using namespace mathcore::constants;

// Width 17 is the narrowest that shows all eleven significant digits, so these texts check a
// result to ten decimals of its mantissa. Cases that depend on the remaining bits belong in
// ExactBits.
std::string Text(Real6 x) { return WriteReal(x, 17); }

// The expected texts are what the operation sequences yield, not the nearest decimals: the true
// logarithm of 1.0000001 is about 9.9999995E-08, and the sine of half pi prints just below 1. A
// change that makes a function more accurate fails here too.
TEST(RealFunc, Results) {
    struct Case {
        const char* what;
        Real6 result;
        const char* text;
    };
    const Case cases[] = {
        {"Sqrt(2)", Sqrt(N("2")), " 1.4142135624E+00"},
        {"Sqrt(two pi)", Sqrt(kTwoPi), " 2.5066282746E+00"},
        {"Ln(2)", Ln(N("2")), " 6.9314718056E-01"},
        {"Ln(1.0000001)", Ln(N("1.0000001")), " 1.0000348993E-07"},
        {"Exp(1)", Exp(N("1")), " 2.7182818285E+00"},
        {"Exp(-1)", Exp(N("-1")), " 3.6787944117E-01"},
        {"Exp(88)", Exp(N("88")), " 1.6516362549E+38"},
        {"Exp(88.029)", Exp(N("88.029")), " 1.7002349819E+38"},
        {"Exp(-88.02)", Exp(N("-88.02")), " 5.9347127455E-39"},
        {"Sin(half pi)", Sin(kHalfPi), " 9.9999999999E-01"},
        {"Sin(100)", Sin(N("100")), "-5.0636564106E-01"},
        {"Int(-2.7)", Int(N("-2.7")), "-2.0000000000E+00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.result), c.text) << c.what;
}

TEST(RealFunc, ExactBits) {
    struct Case {
        const char* what;
        Real6 result, expected;
    };
    // Both the argument and the expected result. For this x the next term of the sine, x^3/6, is
    // about 1E-20, while the last place of x is 2^-61, about 4E-19, so x itself is the rounded
    // answer.
    const Real6 x4e7 = N("4E-7");
    // Sin(half pi) is 1 - 6 * 2^-40: exponent byte 0x80 and a 40-bit mantissa of 2^40 - 6. Ln
    // drops 1.00000001 because 1E-8 is less than 2^-26, about 1.5E-8.
    const Case cases[] = {
        {"Sqrt(3)", Sqrt(N("3")), W(0xC381, 0xD742, 0x5DB3)},
        {"Sqrt(16)", Sqrt(N("16")), N("4")},
        {"Sqrt(0)", Sqrt(Real6()), Real6()},
        {"Sqrt(-0) keeps the negative zero", Sqrt(Negate(Real6())), Negate(Real6())},
        {"Ln(1)", Ln(N("1")), Real6()},
        {"Ln(1.00000001) is below 2^-26", Ln(N("1.00000001")), Real6()},
        {"Exp(0)", Exp(Real6()), N("1")},
        {"Sin(pi)", Sin(kPi), Real6()},
        {"Sin(two pi)", Sin(kTwoPi), Real6()},
        {"Sin(half pi)", Sin(kHalfPi), W(0xFA80, 0xFFFF, 0x7FFF)},
        {"Sin(4E-7) unchanged", Sin(x4e7), x4e7},
        {"Sin(-1)", Sin(N("-1")), Negate(Sin(N("1")))},
        {"Int(0.9)", Int(N("0.9")), Real6()},
        {"Int(-0.9) is a positive zero", Int(N("-0.9")), Real6()},
        {"Int(1000000000000.5) as read", Int(ParseReal("1000000000000.5").value), N("1E12")},
        {"Int(2^39 + 0.5 is beyond the fraction)", Int(N("549755813888.5")), N("549755813888.5")},
        {"Frac(-2.75)", Frac(N("-2.75")), N("-0.75")},
        {"Frac(3)", Frac(N("3")), Real6()},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Same(c.result, c.expected)) << c.what << ": " << testing::PrintToString(c.result);
}

// Code and place of the fatal error f raises.
std::pair<int, int> ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const FatalError& e) {
        return {e.code(), e.place()};
    }
    // Reached when f returns normally, so a missing error shows as code 0 in the comparison. An
    // exception of another type is not caught here and fails the test by itself.
    return {0, 0};
}

TEST(RealFunc, Errors) {
    EXPECT_EQ(ErrorOf([] { Sqrt(N("-1")); }).first, RuntimeError::InvalidFloatOperation);
    EXPECT_EQ(ErrorOf([] { Ln(Real6()); }).first, RuntimeError::InvalidFloatOperation);
    EXPECT_EQ(ErrorOf([] { Ln(Negate(Real6())); }).first, RuntimeError::InvalidFloatOperation);
    EXPECT_EQ(ErrorOf([] { Ln(N("-1")); }).first, RuntimeError::InvalidFloatOperation);
    // Exp(88.029) and Exp(-88.02) succeed in Results, so these two cases pin the limits closely.
    // The largest value lies just under 2^127, whose logarithm is about 88.0297.
    EXPECT_EQ(ErrorOf([] { Exp(N("88.03")); }).first, RuntimeError::FloatOverflow);
    EXPECT_EQ(ErrorOf([] { Exp(N("-88.03")); }).first, RuntimeError::FloatOverflow)
        << "also when the result would only be tiny";
    EXPECT_EQ(ErrorOf([] { Exp(N("88.7")); }), std::make_pair(RuntimeError::FloatOverflow, 1))
        << "in the final scaling";
    EXPECT_EQ(ErrorOf([] { Exp(N("-89")); }), std::make_pair(RuntimeError::FloatOverflow, 0)) << "before the reduction";
}

// (my - 1)^2 < x < (my + 1)^2 in units of y's last place: Sqrt is within one unit.
bool WithinOneUnitOfRoot(Real6 x, Real6 y) {
    using U128 = unsigned __int128;
    const std::uint64_t mx = detail::MantissaOf(x.bits()) >> 8;
    const std::uint64_t my = detail::MantissaOf(y.bits()) >> 8;
    // x = mx * 2^(ex - 168), y^2 = my^2 * 2^(2 ey - 336)
    const int t = 2 * y.exponent() - 336 - (x.exponent() - 168);
    // Whole numbers are compared, so the check adds no rounding of its own. For x = 2 and y =
    // 1.414... the exponents are 130 and 129, t is -40, and 2^39 shifted left by 40 is compared
    // with squares close to 2^79.
    const auto scaled = [&](std::uint64_t m) { return t >= 0 ? U128(m) * m << t : U128(m) * m; };
    const U128 target = t >= 0 ? U128(mx) : U128(mx) << -t;
    return scaled(my - 1) < target && target < scaled(my + 1);
}

TEST(RealFunc, SqrtSweep) {
    OperandSource source(21);
    for (int i = 0; i < 100000; ++i) {
        const Real6 x = Abs(source.Any());
        ASSERT_TRUE(WithinOneUnitOfRoot(x, Sqrt(x))) << testing::PrintToString(x);
    }
    // 46340 is the largest n whose square fits a 32-bit integer. A perfect square must give its
    // root exactly, which is stricter than the one-unit bound above.
    for (std::int32_t n = 1; n <= 46340; n += 7)
        ASSERT_TRUE(Same(Sqrt(FromLongInt(n * n)), FromLongInt(n))) << n;
}

TEST(RealFunc, IntAndFracSweep) {
    OperandSource source(22);
    for (int i = 0; i < 100000; ++i) {
        // Exponents 120 to 175 cover magnitudes from 2^-9 to just under 2^47: pure fractions,
        // mixed values and, from 168 on, values without fraction bits.
        const Real6 x = source.Any().WithExponent(std::uint8_t(120 + source.Next() % 56));
        const Real6 whole = Int(x);
        ASSERT_TRUE(Same(Add(whole, Frac(x)), x)) << testing::PrintToString(x);
        // Up to exponent 159 the magnitude is below 2^31, so Trunc has a 32-bit result to compare
        // with.
        if (x.exponent() <= 159) {
            ASSERT_TRUE(Same(whole, FromLongInt(Trunc(x)))) << testing::PrintToString(x);
        }
    }
}

TEST(RealFunc, ExpAndLnAreNearInverse) {
    OperandSource source(23);
    for (int i = 0; i < 20000; ++i) {
        const Real6 x = source.Any().WithExponent(std::uint8_t(100 + source.Next() % 35)); // |x| < 64
        const Real6 back = Ln(Exp(x));
        // Within 2^-30 relative, or 2^-25 absolute since Ln drops results below 2^-26.
        const Real6 error = Abs(Subtract(back, x));
        // An exponent of at most 103 means an error below 2^-25. A zero difference has exponent 0
        // and passes.
        ASSERT_TRUE(error.exponent() < std::max(int(x.exponent()) - 30, 104))
            << testing::PrintToString(x) << " came back as " << testing::PrintToString(back);
    }
}

} // namespace
} // namespace mathcore_test
