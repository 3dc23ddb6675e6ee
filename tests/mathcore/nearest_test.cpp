// NearestReal6 against every constant whose bits are known to be the nearest
// Real6 of a decimal value, the deliberate exceptions, and the syntax.
#include <gtest/gtest.h>

#include <stdexcept>

#include "mathcore/realfunc.h"
#include "test_util.h"

namespace mathcore_test {
namespace {

using namespace mathcore;

// Holds the decimal to Real6 conversion to exact bit patterns. A table of decimals is run first,
// then constants that differ from their nearest value, then ties, both ends of the range and
// refused syntax. The helper N converts a decimal string and W assembles a pattern from three
// 16-bit words, lowest first. In such a pattern the lowest byte is the exponent and the top bit
// the sign, which is what the differences of 0x100 rely on.
struct Constant {
    const char* decimal;
    Real6 bits;
};

TEST(NearestReal6, KnownNearestConstants) {
    // Example for 0.1: the exponent byte 0x7D is 125, and 129 stands for 2^0, so the scale is
    // 2^-4. The fraction 0x4CCC of 0x8000 is about 0.6, and 1.6 / 16 = 0.1.
    const Constant cases[] = {
        {"0.1", W(0xCD7D, 0xCCCC, 0x4CCC)},
        {"0.3", W(0x9A7F, 0x9999, 0x1999)},
        {"1E-7", W(0xE569, 0x94D5, 0x56BF)},
        {"-2147483648", W(0x00A0, 0x0000, 0x8000)},
        {"1E16", W(0x04B6, 0xC9BF, 0x0E1B)},
        {"1E20", W(0xACC3, 0xEBC5, 0x2D78)},
        {"1E24", W(0xCDD0, 0x1BCE, 0x53C2)},
        {"1E28", W(0xF9DE, 0x3978, 0x013F)},
        {"1E32", W(0x2BEB, 0xADA8, 0x1DC5)},
        {"1E36", W(0xC9F8, 0xCE7B, 0x4097)},
        {"6.28318530717958647692528676655900576839433880", constants::kTwoPi},
        {"0.693147180559945309417232121458176568075500134", constants::kLn2},
        {"0.346573590279972654708616060729088284037750067", constants::kHalfLn2},
        // the logarithm table: 1/13, 1/11, 1/9, 1/7, 1/5, 1/3
        {"0.0769230769230769230769230769230769230769230769", W(0x8A7D, 0xD89D, 0x1D89)},
        {"0.0909090909090909090909090909090909090909090909", W(0xE97D, 0x8BA2, 0x3A2E)},
        {"0.111111111111111111111111111111111111111111111", W(0x8E7D, 0x38E3, 0x638E)},
        {"0.142857142857142857142857142857142857142857143", W(0x497E, 0x2492, 0x1249)},
        {"0.2", W(0xCD7E, 0xCCCC, 0x4CCC)},
        {"0.333333333333333333333333333333333333333333333", W(0xAB7F, 0xAAAA, 0x2AAA)},
        // the exponential table: (ln 2)^k / k! for k = 8 .. 1
        {"0.00000132154867901443094884037582282883607557482823", W(0x2E6D, 0x111D, 0x3160)},
        {"0.0000152527338040598402800254390120096381696145412", W(0x4670, 0xFE2C, 0x7FE5)},
        {"0.000154035303933816099544370973327423479615309708", W(0x3674, 0x897C, 0x2184)},
        {"0.00133335581464284434234122219879961747307822512", W(0x5377, 0xFF3C, 0x2EC3)},
        {"0.0096181291076284771619790715736588654799298455", W(0xD27A, 0x5B7D, 0x1D95)},
        {"0.0555041086648215799531422637686217573593544142", W(0x257C, 0x46B8, 0x6358)},
        {"0.240226506959100712333551263163332485865276476", W(0x167E, 0xEFFC, 0x75FD)},
        // the sine table entries that are nearest: 1/13!, 1/9!, -1/7!, -1/3!
        {"1.60590438368216145993923771701549479327257105E-10", W(0x4360, 0x309D, 0x3092)},
        {"0.00000275573192239858906525573192239858906525573192", W(0xB66E, 0x1D2A, 0x38EF)},
        {"-0.000198412698412698412698412698412698412698412698", W(0x0D74, 0x00D0, 0xD00D)},
        {"-0.166666666666666666666666666666666666666666667", W(0xAB7E, 0xAAAA, 0xAAAA)},
    };
    for (const Constant& c : cases)
        EXPECT_TRUE(Same(N(c.decimal), c.bits)) << c.decimal << ": " << testing::PrintToString(N(c.decimal));
}

// These constants are one unit above, or otherwise off, the nearest value on purpose.
TEST(NearestReal6, DeliberateExceptions) {
    const Real6 one_over_root2 = N("0.707106781186547524400844362104849039284835935");
    // The fraction begins right above the exponent byte, so 0x100 is one unit in the last place.
    // The subtraction is unsigned and the larger magnitude stands first; for two negative values
    // the sign bits cancel.
    EXPECT_EQ(constants::kOneOverRoot2.bits() - one_over_root2.bits(), 0x100u);
    const Real6 root2 = N("1.41421356237309504880168872420969807856967188");
    EXPECT_EQ(constants::kRoot2.bits() - root2.bits(), 0x100u);
    // Sine table: -1/15! and 1/5! one unit below the nearest, -1/11! further off.
    EXPECT_EQ(N("-7.64716373181981647590113198578807044415510024E-13").bits() - W(0x9D58, 0x9F39, 0xD73F).bits(),
              0x100u);
    EXPECT_EQ(N("0.00833333333333333333333333333333333333333333333").bits() - W(0x887A, 0x8888, 0x0888).bits(), 0x100u);
    EXPECT_FALSE(Same(N("-2.50521083854417187750521083854417187750521084E-8"), W(0xAA67, 0x283F, 0xD732)));
}

TEST(NearestReal6, RoundingAndRange) {
    EXPECT_TRUE(Same(N("1.00000000000090949470177292823791503906250"), W(0x0181, 0x0000, 0x0000)))
        << "1 + 2^-40 is a tie: away from zero";
    // One less in the last digit than the tie above, so it must fall back to 1. Digits that far
    // down still have to decide the rounding.
    EXPECT_TRUE(Same(N("1.0000000000009094947017729282379150390624"), W(0x0081, 0x0000, 0x0000)));
    EXPECT_TRUE(Same(N("-1.00000000000090949470177292823791503906250"), W(0x0181, 0x0000, 0x8000)));
    EXPECT_TRUE(Same(N("170141183460314489226776631181521715200"), W(0xFFFF, 0xFFFF, 0x7FFF))) << "the largest";
    // The largest value is 2^127 - 2^87 and half its unit is 2^86. This integer is one below 2^127
    // - 2^86, the point from which rounding would reach 2^127 and need exponent 256.
    EXPECT_TRUE(Same(N("170141183460391860479231967448702910463"), W(0xFFFF, 0xFFFF, 0x7FFF)));
    EXPECT_THROW(N("170141183460391860479231967448702910464"), std::out_of_range) << "half a unit above the largest";
    EXPECT_TRUE(Same(N("2.9387358770557187699218413430556141945466638919302E-39"), W(0x0001, 0x0000, 0x0000)));
    // The smallest value is 2^-128, about 2.94E-39, and there is nothing between it and zero. The
    // border is half of it, about 1.47E-39.
    EXPECT_TRUE(Same(N("1.5E-39"), W(0x0001, 0x0000, 0x0000))) << "above half the smallest";
    EXPECT_TRUE(Same(N("1.4E-39"), Real6())) << "below half the smallest";
    // The sign of a zero is dropped: the result is plain zero, not the pattern with the sign bit
    // set.
    EXPECT_TRUE(Same(N("-0"), Real6()));
    EXPECT_TRUE(Same(N("+12.5e+1"), N("125")));
    EXPECT_TRUE(Same(N(".5"), N("0.5")));
    EXPECT_TRUE(Same(N("5."), N("5")));
    // The entire string has to be a number, so a leading blank or a trailing character is refused.
    // 1E401 counts as malformed and not as too large, which is why it raises invalid_argument
    // where a value above the range raises out_of_range.
    for (const char* bad : {"", "-", ".", "1E", "1e+", "abc", "1.5x", " 1", "1E401", "0x10"})
        EXPECT_THROW(N(bad), std::invalid_argument) << bad;
}

} // namespace
} // namespace mathcore_test
