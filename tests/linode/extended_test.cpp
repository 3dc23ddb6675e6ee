// The number handling of linode: narrowing extended values to Real6 (rounding,
// range), exact widening, device rounding, and the conversion of typed numbers.
#include "linode/extended.h"
#include "mathcore/fatal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using linode::ExtendedFromText;
using linode::Narrow;
using linode::RoundDevice;
using linode::Stored;
using linode::TryNarrow;
using linode::Widen;
using mathcore::Real6;

// The six bytes of a Real6 as three words, with the exponent in the low byte of w0 and the sign in
// the top bit of w2. The exponent byte is biased by 129, so 1.0 is 0081 0000 0000. The lowest
// fraction bits sit in the high byte of w0, so one unit more gives 0181.
struct Words {
    uint16_t w0, w1, w2;
};

Words WordsOf(Real6 r) { return Words{r.w0(), r.w1(), r.w2()}; }

::testing::AssertionResult SameWords(Real6 got, Words want) {
    // Comparing words rather than values also catches a result that is numerically zero but not
    // six zero bytes.
    if (got.w0() == want.w0 && got.w1() == want.w1 && got.w2() == want.w2)
        return ::testing::AssertionSuccess();
    // The message is 39 characters long, since each word prints as four digits, so 80 bytes leave
    // room for the terminator.
    char text[80];
    std::snprintf(text, sizeof text, "got %04X %04X %04X, want %04X %04X %04X", got.w0(), got.w1(), got.w2(), want.w0,
                  want.w1, want.w2);
    return ::testing::AssertionFailure() << text;
}

// A Real6 has 39 stored fraction bits, so at 1.0 neighbours lie 2^-39 apart and a tie lies at
// 2^-40.
const long double kUlp = std::ldexp(1.0L, -39); // of 1.0 in Real6
const long double kHalfUlp = std::ldexp(1.0L, -40);
const long double kTiny = std::ldexp(1.0L, -63); // of 1.0 in extended
const long double kSmallest = std::ldexp(1.0L, -128);
// All 39 fraction bits set at the top exponent: (2 - 2^-39) * 2^126, which is 2^127 - 2^87.
const long double kLargest = std::ldexp(2.0L - kUlp, 126);

TEST(Narrowing, RoundsOnTheFirstDroppedBitWithTiesAwayFromZero) {
    struct Case {
        long double x;
        Words want;
        const char* why;
    };
    // The boundary rows depend on rounding coming before the range check. (2 - 2^-40) * 2^-129
    // lies below the smallest Real6, yet its carry lifts it to 2^-128, while exactly 2^-129 has
    // nothing to carry and becomes zero. At the top, values round to the largest Real6 as long as
    // they stay below 2^127 - 2^86.
    const Case cases[] = {
        {1.0L, {0x0081, 0x0000, 0x0000}, "exact"},
        {3.0L, {0x0082, 0x0000, 0x4000}, "exact"},
        {-2147483648.0L, {0x00A0, 0x0000, 0x8000}, "exact, negative"},
        {0.1L, {0xCD7D, 0xCCCC, 0x4CCC}, "the nearest Real6 of 0.1"},
        {1e-7L, {0xE569, 0x94D5, 0x56BF}, "the nearest Real6 of 1E-7"},
        {1.0L + kHalfUlp, {0x0181, 0x0000, 0x0000}, "tie: away from zero, up"},
        {-(1.0L + kHalfUlp), {0x0181, 0x0000, 0x8000}, "tie: away from zero, down"},
        {1.0L + 3 * kHalfUlp, {0x0281, 0x0000, 0x0000}, "tie above an odd last bit: still away from zero"},
        {1.0L + kHalfUlp - kTiny, {0x0081, 0x0000, 0x0000}, "just below the tie: down"},
        {1.0L + kUlp + kHalfUlp - kTiny, {0x0181, 0x0000, 0x0000}, "just below the next tie"},
        {2.0L - kHalfUlp, {0x0082, 0x0000, 0x0000}, "carry out of the mantissa raises the exponent"},
        {kSmallest, {0x0001, 0x0000, 0x0000}, "smallest Real6"},
        {kSmallest / 2, {0x0000, 0x0000, 0x0000}, "half the smallest: underflow to zero"},
        {std::ldexp(2.0L - kHalfUlp, -129), {0x0001, 0x0000, 0x0000}, "rounds up to the smallest"},
        {std::numeric_limits<long double>::denorm_min(), {0, 0, 0}, "extended denormal: zero"},
        {-1e-300L, {0x0000, 0x0000, 0x0000}, "negative underflow: six zero bytes"},
        {0.0L, {0, 0, 0}, "zero"},
        {-0.0L, {0, 0, 0}, "negative zero: six zero bytes"},
        {kLargest, {0xFFFF, 0xFFFF, 0x7FFF}, "largest Real6"},
        {kLargest + std::ldexp(kHalfUlp, 126) - std::ldexp(kTiny, 127),
         {0xFFFF, 0xFFFF, 0x7FFF},
         "just below the rounding boundary of the largest"},
    };
    for (const Case& c : cases) {
        const auto r = TryNarrow(c.x);
        // Fatal for the test, because the next line dereferences the optional.
        ASSERT_TRUE(r.has_value()) << c.why;
        EXPECT_TRUE(SameWords(*r, c.want)) << c.why;
        EXPECT_TRUE(SameWords(Narrow(c.x), c.want)) << c.why;
    }
}

TEST(Narrowing, BeyondTheRangeIsRuntimeError205) {
    struct Case {
        long double x;
        int code;
        const char* why;
    };
    // The second row is 2^127 - 2^86. It is still below 2^127, but it is a tie, and rounding away
    // from zero carries it to 2^127, which has no Real6 exponent left.
    const Case cases[] = {
        {std::ldexp(1.0L, 127), mathcore::RuntimeError::FloatOverflow, "2^127"},
        {kLargest + std::ldexp(kHalfUlp, 126), mathcore::RuntimeError::FloatOverflow, "rounds up beyond the largest"},
        {-1e39L, mathcore::RuntimeError::FloatOverflow, "negative"},
        {std::numeric_limits<long double>::infinity(), mathcore::RuntimeError::FloatOverflow, "infinity"},
        {std::numeric_limits<long double>::quiet_NaN(), mathcore::RuntimeError::InvalidFloatOperation,
         "NaN: invalid operation"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(TryNarrow(c.x).has_value()) << c.why;
        // Narrow reports by exception what TryNarrow reports by an empty optional. The error code
        // is compared as well, because a NaN must give a different constant from an overflow.
        try {
            Narrow(c.x);
            ADD_FAILURE() << c.why << ": no error";
        } catch (const mathcore::FatalError& e) {
            EXPECT_EQ(e.code(), c.code) << c.why;
        }
        EXPECT_THROW(Stored{c.x}, mathcore::FatalError) << c.why << ": also on a store";
    }
}

TEST(Widening, IsExact) {
    struct Case {
        Words in;
        long double want;
        const char* why;
    };
    // The expected values can be compared with plain equality, since a 40-bit mantissa fits the 64
    // bits of an extended value without rounding.
    const Case cases[] = {
        {{0x0181, 0x0000, 0x0000}, 1.0L + kUlp, "lowest fraction bit"},
        {{0x0081, 0x0000, 0x4000}, 1.5L, "highest fraction bit"},
        {{0xFFFF, 0xFFFF, 0x7FFF}, kLargest, "largest"},
        {{0x0001, 0x0000, 0x0000}, kSmallest, "smallest"},
        {{0x0001, 0x0000, 0x8000}, -kSmallest, "smallest negative"},
        {{0x0000, 0x1234, 0x5678}, 0.0L, "exponent 0 is zero, whatever the rest"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Widen(Real6::FromWords(c.in.w0, c.in.w1, c.in.w2)), c.want) << c.why;

    // Every nonzero pattern comes back unchanged: widening keeps all 40 bits.
    std::mt19937_64 rng(6);
    // The seed is fixed, so a pattern number in a failure message names the same bits on the next
    // run. Zeros are skipped because they cannot come back unchanged: 0000 1234 5678 widens to
    // 0.0, which narrows to 0000 0000 0000.
    for (int i = 0; i < 100000; ++i) {
        Real6 r = Real6::FromBits(rng());
        if (r.is_zero())
            continue;
        const Words want = WordsOf(r);
        ASSERT_TRUE(SameWords(Narrow(Widen(r)), want)) << "pattern " << i;
    }
}

TEST(Stored, ExpressionsRunInExtendedAndNarrowOnlyWhenStored) {
    const Stored one = 1;
    // 2^-50 is chosen between the two precisions: 1 + 2^-50 fits an extended value, whose last bit
    // at 1.0 is 2^-63, but it lies far below the Real6 tie at 2^-40.
    const long double tiny = std::ldexp(1.0L, -50);
    // The difference is a lone power of two, so storing it loses nothing. Had the inner sum been
    // narrowed first, the result would be 0.
    const Stored difference = (one + tiny) - one;
    EXPECT_EQ(static_cast<long double>(difference), tiny) << "1 + 2^-50 is kept inside the expression";
    const Stored sum = one + tiny;
    EXPECT_EQ(static_cast<long double>(sum), 1.0L) << "and lost when stored";
}

// Ties go to the even neighbour here, unlike in Narrow: 638.5 gives 638 but 639.5 gives 640, and
// -0.5 gives 0.
TEST(RoundDevice, NearestWithTiesToEven) {
    const struct {
        long double x;
        int want;
    } cases[] = {{0.5L, 0},    {1.5L, 2},    {2.5L, 2},     {-0.5L, 0},   {-1.5L, -2},
                 {2.4999L, 2}, {2.5001L, 3}, {638.5L, 638}, {639.5L, 640}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundDevice(c.x), c.want) << static_cast<double>(c.x);
}

TEST(TypedNumber, SyntaxAndRange) {
    struct Case {
        const char* text;
        bool converts;
        long double value;
        const char* why;
    };
    // The two ends of the range differ. 1e-4998 is too small for an extended value and converts to
    // 0, while 1e4998 is too large and is refused. An exponent of 4999 is refused with either
    // sign, before the value itself matters.
    const Case cases[] = {
        {"2.5", true, 2.5L, "decimal"},
        {"-100", true, -100.0L, "signed"},
        {"+.5", true, 0.5L, "plus sign, point first"},
        {"5.", true, 5.0L, "point last"},
        {".", true, 0.0L, "a lone point is 0"},
        {"-.", true, 0.0L, "a signed lone point is 0"},
        {"1e+3", true, 1000.0L, "signed exponent"},
        {"25E-1", true, 2.5L, "capital E"},
        {"  7", true, 7.0L, "leading blanks are skipped"},
        {"1e40", true, 1e40L, "beyond Real6 but within extended"},
        {"1e-4998", true, 0.0L, "below the extended range: 0"},
        {"", false, 0, "empty"},
        {"?", false, 0, "the untouched field"},
        {"+", false, 0, "sign alone"},
        {"--5", false, 0, "two signs"},
        {"1e", false, 0, "exponent without digits"},
        {"1e+", false, 0, "exponent sign without digits"},
        {"e5", false, 0, "exponent without mantissa"},
        {"1.2.3", false, 0, "two points"},
        {"7 ", false, 0, "trailing blank"},
        {"1-", false, 0, "sign after the digits"},
        {"1e4999", false, 0, "exponent of 4999"},
        {"1e-4999", false, 0, "negative exponent of 4999"},
        {"1e99999999999999999999", false, 0, "huge exponent"},
        {"1e4998", false, 0, "beyond the extended range"},
    };
    for (const Case& c : cases) {
        const auto x = ExtendedFromText(c.text);
        // The text is in the message because several rows differ by one character only, such as
        // 1e4998 and 1e4999.
        ASSERT_EQ(x.has_value(), c.converts) << c.text << ": " << c.why;
        if (x) {
            EXPECT_EQ(*x, c.value) << c.text << ": " << c.why;
        }
    }
    // A conversion that passed through double on the way would miss this value, as 0.1 rounds
    // differently there.
    EXPECT_EQ(ExtendedFromText("0.1"), 0.1L) << "the nearest extended value";
}

} // namespace
