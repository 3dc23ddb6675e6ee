// Real6 arithmetic: case tables with the boundary patterns that matter, and
// sweeps of random and boundary operands against the bit-wise reference.
#include <gtest/gtest.h>

#include "mathcore/fatal.h"
#include "reference.h"
#include "test_util.h"

namespace mathcore_test {
namespace {

using namespace mathcore;

// Holds Real6 arithmetic to exact bits, since results one unit off the nearest value are part of
// the expected behaviour. Case tables cover the borders of each operation; the sweeps then feed
// generated operands to the functions and, for the most part, to a reference whose empty result
// means overflow. Errors are observed through ErrorCode, which runs a lambda and yields 0 or the
// code of the fatal error. The patterns defined first serve the tables as operands and results.
const Real6 kOne = W(0x0081, 0x0000, 0x0000);
const Real6 kLargest = W(0xFFFF, 0xFFFF, 0x7FFF);
// Exponent 1 is the lowest that is not zero, which makes this 2^(1 - 129) = 2^-128. Smaller
// results have no pattern and become zero.
const Real6 kSmallest = W(0x0001, 0x0000, 0x0000);
// Zero by its exponent, but the sign bit is kept: Add can hand it through and Compare puts it
// below plain zero.
const Real6 kNegZero = W(0x0000, 0x0000, 0x8000);

TEST(Real6Format, ReferenceValues) {
    struct Case {
        const char* decimal;
        Real6 expected;
    };
    const Case cases[] = {
        {"1", W(0x0081, 0x0000, 0x0000)},    {"2", W(0x0082, 0x0000, 0x0000)},
        {"3", W(0x0082, 0x0000, 0x4000)},    {"0.5", W(0x0080, 0x0000, 0x0000)},
        {"0.1", W(0xCD7D, 0xCCCC, 0x4CCC)},  {"0.3", W(0x9A7F, 0x9999, 0x1999)},
        {"1E-7", W(0xE569, 0x94D5, 0x56BF)}, {"-2147483648", W(0x00A0, 0x0000, 0x8000)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Same(N(c.decimal), c.expected)) << c.decimal;
    EXPECT_EQ(sizeof(Real6), 6u);
    // The words are stored low byte first, so 0x3412 gives 0x12, 0x34. The exponent is therefore
    // the first byte in memory.
    EXPECT_EQ(W(0x3412, 0x7856, 0xBC9A).bytes(), (std::array<std::uint8_t, 6>{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}));
    EXPECT_TRUE(W(0x0000, 0x1234, 0x5678).is_zero()); // exponent 0 is zero whatever follows
    EXPECT_TRUE(kNegZero.is_negative());
}

TEST(Real6Add, Cases) {
    struct Case {
        Real6 a, b, expected;
        const char* why;
    };
    // Near the bottom, count in units of 2^-128. Exponent 3 is 4 units and 1.5 at exponent 2 is 3
    // units, so their difference is 1 unit, the smallest value. Exponent 2 is 2 units; less
    // slightly more than 1 unit, under 1 remains and the result is zero.
    const Case cases[] = {
        {kOne, W(0x0059, 0x0000, 0x0000), kOne, "2^-40 lies 40 places down: ignored"},
        {kOne, W(0x0059, 0x0000, 0x4000), kOne, "1.5 * 2^-40 ignored although above half a unit"},
        {kOne, W(0x005A, 0x0000, 0x0000), W(0x0181, 0x0000, 0x0000), "2^-39 is one unit"},
        {kOne, W(0x005A, 0x0000, 0x4000), W(0x0281, 0x0000, 0x0000), "1.5 units round up to two"},
        {kLargest, Negate(kLargest), Real6(), "exact cancellation gives six zero bytes"},
        {W(0x1281, 0x3456, 0x789A), Real6(), W(0x1281, 0x3456, 0x789A), "zero addend returns the other"},
        {Real6(), W(0x12FF, 0x3456, 0xF89A), W(0x12FF, 0x3456, 0xF89A), "zero augend returns the other"},
        {kNegZero, Real6(), kNegZero, "b zero: a unchanged, also a negative zero"},
        {W(0x0000, 0x1234, 0x5678), kOne, kOne, "a zero with stray bytes is still zero"},
        {kSmallest, Negate(W(0x0001, 0x0100, 0x0000)), Real6(), "difference below the smallest: zero"},
        {W(0x0002, 0x0000, 0x0000), Negate(W(0x0001, 0x0100, 0x0000)), Real6(),
         "normalising runs the exponent down to 0: zero"},
        {W(0x0003, 0x0000, 0x0000), Negate(W(0x0002, 0x0000, 0x4000)), kSmallest, "normalising stops at exponent 1"},
        {kOne, W(0xFF80, 0xFFFF, 0xFFFF), W(0x0059, 0x0000, 0x0000),
         "1 - (1 - 2^-40): the difference moves up 40 places"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Same(Add(c.a, c.b), c.expected)) << c.why << ": got " << testing::PrintToString(Add(c.a, c.b));
        // Swapping is checked only for nonzero operands, because a zero b returns a bit for bit. A
        // negative zero plus zero stays negative, while zero plus a negative zero is plain zero.
        if (!c.a.is_zero() && !c.b.is_zero()) {
            EXPECT_TRUE(Same(Add(c.b, c.a), c.expected)) << c.why << " (operands swapped)";
        }
    }
}

TEST(Real6Add, TenTimesPointOneIsNotOne) {
    const Real6 tenth = N("0.1");
    Real6 sum;
    for (int i = 0; i < 10; ++i) {
        sum = sum + tenth;
        if (i == 2) {
            EXPECT_TRUE(Same(sum, N("0.3")));
        }
    }
    // The rounding errors of the additions leave the sum at 1 + 2^-39, one unit above 1. Any
    // change in how Add rounds or drops low bits is likely to show here.
    EXPECT_TRUE(Same(sum, W(0x0181, 0x0000, 0x0000)));
    EXPECT_TRUE(sum > kOne);
}

// The border lies between exponents 0xD8 and 0xD7. 0xD8 is 2^87, one unit of the largest value,
// and lifts it to 2^127, which would need exponent 256; 0xD7 is 2^86, lies 40 places down and is
// ignored.
TEST(Real6Add, Overflow) {
    EXPECT_EQ(ErrorCode([] { Add(kLargest, kLargest); }), RuntimeError::FloatOverflow);
    EXPECT_EQ(ErrorCode([] { Subtract(kLargest, Negate(kLargest)); }), RuntimeError::FloatOverflow);
    // Rounding alone carries into exponent 256.
    EXPECT_EQ(ErrorCode([] { Add(kLargest, W(0x00D8, 0x0000, 0x0000)); }), RuntimeError::FloatOverflow);
    EXPECT_TRUE(Same(Add(kLargest, W(0x00D7, 0x0000, 0x0000)), kLargest)); // 40 places down
}

TEST(Real6Multiply, Cases) {
    struct Case {
        Real6 a, b, expected;
        const char* why;
    };
    // The first two rows fix a result that is not the nearest one, in both operand orders. A
    // Multiply that always rounded to nearest would fail them, so these bits must stay as they
    // are.
    const Case cases[] = {
        {W(0x0081, 0x0000, 0x1133), W(0x4A81, 0xB758, 0x6C91), W(0x8882, 0xA9E0, 0x062D),
         "short operand with a nonzero low byte: one unit below the rounded product"},
        {W(0x4A81, 0xB758, 0x6C91), W(0x0081, 0x0000, 0x1133), W(0x8882, 0xA9E0, 0x062D),
         "the same with the short operand second"},
        {N("1E-20"), N("1E-20"), Real6(), "underflow is zero without error"},
        {Negate(N("3")), Real6(), Real6(), "a zero factor gives six zero bytes"},
        {kNegZero, N("3"), Real6(), "a negative zero too"},
        {N("-3"), N("-0.5"), N("1.5"), "signs"},
        {kSmallest, W(0x0080, 0x0000, 0x0000), Real6(), "half the smallest becomes zero"},
        {kSmallest, kOne, kSmallest, "the smallest times one"},
        {kLargest, kOne, kLargest, "the largest times one"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Same(Multiply(c.a, c.b), c.expected))
            << c.why << ": got " << testing::PrintToString(Multiply(c.a, c.b));
    EXPECT_TRUE(Same(Sqr(N("-3")), N("9")));
    // 1E40 is beyond the largest value, about 1.7E38, and is fatal, whereas 1E-40 in the table
    // quietly becomes zero.
    EXPECT_EQ(ErrorCode([] { Multiply(N("1E20"), N("1E20")); }), RuntimeError::FloatOverflow);
    EXPECT_EQ(ErrorCode([] { Multiply(kLargest, N("2")); }), RuntimeError::FloatOverflow);
}

TEST(Real6Divide, Cases) {
    struct Case {
        Real6 a, b, expected;
        const char* why;
    };
    const Case cases[] = {
        {kOne, N("3"), W(0xAB7F, 0xAAAA, 0x2AAA), "1/3 rounds up"},
        {kOne, N("10"), N("0.1"), "1/10 is the nearest 0.1"},
        {N("1E-30"), N("1E20"), Real6(), "underflow is zero without error"},
        {Real6(), N("7"), Real6(), "zero dividend"},
        {N("-6"), N("3"), N("-2"), "signs"},
        {kLargest, kOne, kLargest, "the largest by one"},
        {kSmallest, N("2"), Real6(), "half the smallest becomes zero"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Same(Divide(c.a, c.b), c.expected))
            << c.why << ": got " << testing::PrintToString(Divide(c.a, c.b));
    // A single multiplication rounds once and gives exactly 1, unlike ten additions of the same
    // 0.1, which end one unit higher. Times10 returns an optional, hence the dereference.
    EXPECT_TRUE(Same(*Times10(N("0.1")), kOne));
    EXPECT_EQ(ErrorCode([] { Divide(Real6(), Real6()); }),
              RuntimeError::DivisionByZero); // zero divisor is checked first
    EXPECT_EQ(ErrorCode([] { Divide(N("5"), Real6()); }), RuntimeError::DivisionByZero);
    EXPECT_EQ(ErrorCode([] { Divide(N("5"), kNegZero); }), RuntimeError::DivisionByZero);
    // Dividing by 0.5 doubles the largest value, so a division can overflow with a nonzero divisor
    // too.
    EXPECT_EQ(ErrorCode([] { Divide(kLargest, N("0.5")); }), RuntimeError::FloatOverflow);
}

TEST(Real6Compare, Cases) {
    struct Case {
        Real6 a, b;
        Ordering expected;
        const char* why;
    };
    // The deciding order is sign, exponent, then the fraction from the top word down to the low
    // byte, with the outcome reversed for two negative values. For a zero only the sign counts:
    // its other bytes are ignored.
    const Case cases[] = {
        {kNegZero, Real6(), Ordering::Less, "a negative zero is below zero"},
        {Real6(), kNegZero, Ordering::Greater, "and zero above it"},
        {kNegZero, kNegZero, Ordering::Equal, "negative zeros are equal"},
        {W(0x0000, 0x1234, 0x0000), Real6(), Ordering::Equal, "stray bytes of a zero do not count"},
        {N("-5"), kNegZero, Ordering::Less, "negative below a negative zero"},
        {N("-5"), N("-3"), Ordering::Less, "negative magnitudes reversed"},
        {N("3"), N("5"), Ordering::Less, "exponents"},
        {W(0x0181, 0x0000, 0x0000), kOne, Ordering::Greater, "lowest fraction byte"},
        {W(0x0081, 0x0001, 0x0000), W(0xFF81, 0x0000, 0x0000), Ordering::Greater, "middle word before low byte"},
        {W(0x0081, 0x0000, 0x0001), W(0xFF81, 0xFFFF, 0x0000), Ordering::Greater, "top word first"},
        {kSmallest, Real6(), Ordering::Greater, "smallest above zero"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Compare(c.a, c.b), c.expected) << c.why;
    // The operators follow Compare, so testing x == Real6() misses a negative zero. is_zero()
    // looks at the exponent alone and recognises both.
    EXPECT_TRUE(kNegZero < Real6());
    EXPECT_TRUE(kNegZero != Real6());
    EXPECT_TRUE(N("2") >= N("2") && N("2") <= N("2") && N("2") == N("2"));
}

TEST(Real6Sign, NegateAndAbsTouchOnlyTheSignBit) {
    // Negate has no special case for zero, so negating it produces the negative zero that Compare
    // ranks below zero. Abs clears the bit again but keeps stray fraction bytes.
    EXPECT_TRUE(Same(Negate(Real6()), kNegZero));
    EXPECT_TRUE(Same(-N("-2.5"), N("2.5")));
    EXPECT_TRUE(Same(Abs(kNegZero), Real6()));
    EXPECT_TRUE(Same(Abs(W(0x0000, 0x1234, 0xD678)), W(0x0000, 0x1234, 0x5678)));
}

TEST(Real6Integers, FromLongIntTruncRound) {
    // Written as a subtraction because 2147483648 does not fit a 32-bit int and the minus sign is
    // not part of the literal.
    EXPECT_TRUE(Same(FromLongInt(-2147483647 - 1), W(0x00A0, 0x0000, 0x8000)));
    EXPECT_TRUE(Same(FromLongInt(0), Real6()));
    EXPECT_TRUE(Same(FromLongInt(1), kOne));
    EXPECT_TRUE(Same(FromLongInt(2147483647), N("2147483647")));
    // The accepted range is symmetric, -2147483647 to 2147483647. The lowest 32-bit integer can be
    // converted to Real6 but not back, although it would fit the result type.
    EXPECT_EQ(ErrorCode([] { Trunc(FromLongInt(-2147483647 - 1)); }), RuntimeError::InvalidFloatOperation);

    struct Case {
        const char* x;
        std::int32_t round, trunc;
    };
    // Round takes halves away from zero, 2.5 to 3 and -2.5 to -3, and Trunc cuts towards zero.
    // 0.75 and 0.5 have no integer part at all, yet must still round up to 1.
    const Case cases[] = {
        {"2.5", 3, 2},
        {"-2.5", -3, -2},
        {"0.5", 1, 0},
        {"-0.4", 0, 0},
        {"0.4999999", 0, 0},
        {"-2.7", -3, -2},
        {"2147483647.4", 2147483647, 2147483647},
        {"-2147483647", -2147483647, -2147483647},
        {"0.75", 1, 0},
        {"0", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Round(N(c.x)), c.round) << c.x;
        EXPECT_EQ(Trunc(N(c.x)), c.trunc) << c.x;
    }
    // The range is judged after rounding: 2147483647.5 goes up to 2^31 and is refused, while
    // 2147483647.4 in the table stays inside.
    EXPECT_EQ(ErrorCode([] { Round(N("2147483647.5")); }), RuntimeError::InvalidFloatOperation);
    EXPECT_EQ(ErrorCode([] { Round(N("-2147483647.5")); }), RuntimeError::InvalidFloatOperation);
    EXPECT_EQ(ErrorCode([] { Trunc(N("2147483648")); }), RuntimeError::InvalidFloatOperation);
    EXPECT_EQ(ErrorCode([] { Trunc(kLargest); }), RuntimeError::InvalidFloatOperation);
}

TEST(Real6Scale, PowerTableAndScalePow10) {
    const char* table[] = {"1", "1E4", "1E8", "1E12", "1E16", "1E20", "1E24", "1E28", "1E32", "1E36"};
    // The table holds every fourth power of ten, so entry i is 10^(4i).
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(Same(PowerTableEntry(i), N(table[i]))) << table[i];
    // Up to 10^17 the powers are exact, so the Times10 chain must reproduce them.
    std::string power = "1";
    // 10^17 is 2^17 * 5^17, and 5^17 = 762939453125 is still below 2^40, so it fits the 40
    // significant bits. 5^18 does not, and from there on the powers are rounded.
    for (int k = 0; k <= 17; ++k, power += "0")
        EXPECT_TRUE(Same(*ScalePow10(kOne, k), N(power.c_str()))) << k;
    EXPECT_TRUE(Same(*ScalePow10(N("3"), -1), Divide(N("3"), N("10"))));
    EXPECT_FALSE(ScalePow10(kOne, 39));
    // An exponent beyond 38 either way is refused with an empty result, whatever the value.
    // Underflow within the limit is not a failure: the smallest value scaled by -38 below gives
    // zero.
    EXPECT_FALSE(ScalePow10(kOne, -39));
    EXPECT_FALSE(ScalePow10(N("10"), 38)); // overflow is reported, not fatal
    // 1.7E38 lies just under the largest value, about 1.7014E38, so this succeeds where 10 * 10^38
    // does not.
    EXPECT_TRUE(ScalePow10(N("1.7"), 38));
    EXPECT_TRUE(Same(*ScalePow10(kSmallest, -38), Real6()));
    EXPECT_FALSE(Times10(kLargest));
    EXPECT_TRUE(Same(*Times10(Real6()), Real6()));
    EXPECT_TRUE(Same(*Times10(kNegZero), Real6()));
}

TEST(Real6FatalError, Message) {
    try {
        Add(kLargest, kLargest);
        FAIL() << "no error";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.code(), RuntimeError::FloatOverflow);
        // Errors raised by the arithmetic here carry the address 0001:0000. The code is padded to
        // three digits and each half of the address to four hexadecimal digits, as the 007 example
        // shows.
        EXPECT_EQ(RuntimeErrorMessage(e), "Runtime error 205 at 0001:0000.");
    }
    EXPECT_EQ(RuntimeErrorMessage(FatalError(7, 0xABCD, 0x00EF)), "Runtime error 007 at ABCD:00EF.");
    EXPECT_EQ(ErrorCode([] { FatalRuntimeError(RuntimeError::InvalidNumericFormat); }),
              RuntimeError::InvalidNumericFormat);
}

// Random sweeps against the reference.

constexpr int kSweep = 200000;

TEST(Real6Sweep, AddMatchesReference) {
    OperandSource source(1);
    for (int i = 0; i < kSweep; ++i) {
        const Real6 a = source.Any();
        // Half of the rounds tie b to a. When the exponents are 40 or more apart, Add just returns
        // the larger operand, and such pairs would exercise neither alignment nor rounding.
        const Real6 b = source.Next() % 2 ? source.Near(a, 42) : source.Any();
        const auto expected = reference::Add(a, b);
        // The ASSERT inside leaves only the lambda, so the code has to be checked again outside.
        // That check catches an error where the reference has a value; testing expected first
        // guards the dereference when it is empty.
        const int code = ErrorCode([&] {
            const Real6 z = Add(a, b);
            ASSERT_TRUE(expected && Same(z, *expected))
                << testing::PrintToString(a) << " + " << testing::PrintToString(b) << " = "
                << testing::PrintToString(z);
            ASSERT_TRUE(Same(Add(b, a), z)) << "not symmetric";
        });
        ASSERT_EQ(code, expected ? 0 : RuntimeError::FloatOverflow);
    }
}

// Cancellation must give six zero bytes for negative x as well; a leftover sign bit would turn the
// result into a negative zero.
TEST(Real6Sweep, SubtractSelfIsZero) {
    OperandSource source(2);
    for (int i = 0; i < kSweep; ++i) {
        const Real6 x = source.Any();
        ASSERT_TRUE(Same(Subtract(x, x), Real6())) << testing::PrintToString(x);
    }
}

TEST(Real6Sweep, MultiplyMatchesReference) {
    OperandSource source(3);
    for (int i = 0; i < kSweep; ++i) {
        const Real6 a = source.Any();
        // Makes the two exponents add up to 253..261, so that the product, about the sum less 129,
        // stays in the middle of the range and its fraction gets compared. The clamp keeps the
        // byte valid: for exponent 255 the formula can reach -2, and 0 would make b a zero.
        const Real6 b = source.Any().WithExponent(
            std::uint8_t(std::clamp(257 - a.exponent() + int(source.Next() % 9) - 4, 1, 255)));
        // Half of the rounds use an unrelated factor instead, which lets products run out of the
        // range at either end.
        const Real6 c = source.Next() % 2 ? b : source.Any();
        const auto expected = reference::Multiply(a, c);
        const int code = ErrorCode([&] {
            const Real6 z = Multiply(a, c);
            ASSERT_TRUE(expected && Same(z, *expected))
                << testing::PrintToString(a) << " * " << testing::PrintToString(c) << " = "
                << testing::PrintToString(z);
        });
        ASSERT_EQ(code, expected ? 0 : RuntimeError::FloatOverflow);
    }
}

TEST(Real6Sweep, Times10EqualsMultiplyByTen) {
    OperandSource source(4);
    const Real6 ten = FromLongInt(10);
    for (int i = 0; i < kSweep; ++i) {
        const Real6 a = source.Any();
        const auto t = Times10(a);
        const auto m = reference::Multiply(a, ten);
        // Times10 reports overflow by an empty optional instead of a fatal error, so no ErrorCode
        // is needed: both sides must be empty for the same operands.
        ASSERT_EQ(t.has_value(), m.has_value()) << testing::PrintToString(a);
        if (t) {
            ASSERT_TRUE(Same(*t, *m)) << testing::PrintToString(a);
        }
    }
}

TEST(Real6Sweep, DivideMatchesReference) {
    OperandSource source(5);
    for (int i = 0; i < kSweep; ++i) {
        const Real6 a = source.Any();
        // FloatOverflow is the only error this loop accepts, so it relies on b never being zero; a
        // DivisionByZero would fail the check of the code.
        const Real6 b = source.Next() % 2 ? source.Near(a, 130) : source.Any();
        const auto expected = reference::Divide(a, b);
        const int code = ErrorCode([&] {
            const Real6 z = Divide(a, b);
            ASSERT_TRUE(expected && Same(z, *expected))
                << testing::PrintToString(a) << " / " << testing::PrintToString(b) << " = "
                << testing::PrintToString(z);
        });
        ASSERT_EQ(code, expected ? 0 : RuntimeError::FloatOverflow);
    }
}

TEST(Real6Sweep, RoundAndTruncAgainstExactIntegers) {
    OperandSource source(6);
    for (int i = 0; i < kSweep; ++i) {
        // Exponents 128 to 159 cover magnitudes from 0.5 to just below 2^31. The low end tests
        // rounding up to 1, and at the high end only rounding can leave the range.
        const Real6 a = source.Any().WithExponent(std::uint8_t(128 + source.Next() % 32));
        const std::int64_t sign = a.is_negative() ? -1 : 1;
        const std::uint64_t rounded = reference::RoundMagnitude(a);
        if (rounded >= 0x8000'0000u) {
            ASSERT_EQ(ErrorCode([&] { Round(a); }), RuntimeError::InvalidFloatOperation);
        } else {
            ASSERT_EQ(Round(a), sign * std::int64_t(rounded)) << testing::PrintToString(a);
        }
        // Checked even when Round was refused: the magnitude is still below 2^31, so its integer
        // part fits and Trunc must succeed.
        ASSERT_EQ(Trunc(a), sign * std::int64_t(reference::TruncMagnitude(a))) << testing::PrintToString(a);
    }
    // The counter is 64 bits wide because the last step goes past 2147483647. It starts at
    // -2147483647 since Trunc refuses the integer below. 32-bit integers fit the 40 significant
    // bits, so the way there and back must be exact.
    for (std::int64_t n = -2147483647; n <= 2147483647; n += 65521) {
        ASSERT_EQ(Trunc(FromLongInt(std::int32_t(n))), n);
        ASSERT_EQ(Round(FromLongInt(std::int32_t(n))), n);
    }
}

} // namespace
} // namespace mathcore_test
