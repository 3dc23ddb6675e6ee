// Real6 text conversion: formatting tables, the parse syntax and its failure
// positions, token reading with the pending I/O code, and round trips.
#include <gtest/gtest.h>

#include "mathcore/realtext.h"
#include "mathcore/stringio.h"
#include "test_util.h"

namespace mathcore_test {
namespace {

using namespace mathcore;

// Exponent byte 255 with all mantissa bits set: (2^40 - 1) * 2^87, just under 2^127.
const Real6 kLargest = W(0xFFFF, 0xFFFF, 0x7FFF);
// Exponent byte 1 with an empty fraction: 2^-128. Exponent byte 0 is taken by zero, so nothing
// smaller can be held.
const Real6 kSmallest = W(0x0001, 0x0000, 0x0000);

// prefix, count times c, suffix.
std::string Text(const char* prefix, std::size_t count, char c, const char* suffix) {
    std::string text(prefix);
    text.append(count, c);
    text.append(suffix);
    return text;
}

TEST(RealDigits, ExpansionAndExponent) {
    struct Case {
        Real6 x;
        const char* digits;
        int exponent;
    };
    // The digits carry no sign or point, and the exponent belongs to the first of them. They are
    // cut, not rounded: 2^-128 is 2.9387358770557...E-39 and its twelfth digit stays 5.
    const Case cases[] = {
        {Real6(), "000000000000", 0},
        {N("1"), "100000000000", 0},
        {N("0.1"), "100000000000", -1},                 // the tiny excess lies beyond twelve digits
        {W(0x0181, 0x0000, 0x0000), "100000000000", 0}, // 1 + 2^-39 = 1.0000000000018
        {kLargest, "170141183460", 38},
        {kSmallest, "293873587705", -39},
        {N("-2.5"), "250000000000", 0},
    };
    for (const Case& c : cases) {
        const RealDigitString d = RealDigits(c.x);
        EXPECT_EQ(std::string(d.digits.data(), 12), c.digits) << testing::PrintToString(c.x);
        EXPECT_EQ(d.exponent, c.exponent) << testing::PrintToString(c.x);
    }
}

// The scaled value must land in [1, 10) for every exponent byte, at both ends
// of the mantissa range, or the digit extraction breaks.
TEST(RealDigits, LeadingDigitForEveryExponent) {
    // Exponent byte 0 is left out because it means zero, whose first digit is '0'. The low byte of
    // the first word is the exponent, so the two values are 1.0 and just under 2.0 times the same
    // power of two.
    for (int e = 1; e <= 255; ++e) {
        for (const Real6 x : {W(std::uint16_t(e), 0x0000, 0x0000), W(std::uint16_t(0xFF00 | e), 0xFFFF, 0x7FFF)}) {
            const RealDigitString d = RealDigits(x);
            ASSERT_TRUE(d.digits[0] >= '1' && d.digits[0] <= '9') << e;
            for (char c : d.digits)
                ASSERT_TRUE(c >= '0' && c <= '9') << e;
        }
    }
}

TEST(WriteReal, Texts) {
    struct Case {
        Real6 x;
        int width, decimals;
        const char* text;
    };
    // Decimals of -1 select the exponent form, where the width sets the digit count: 8 columns,
    // the least, show two digits, and another digit comes with each further column up to eleven at
    // 17. Beyond that blanks are added in front. Zero or more decimals select the fixed form,
    // where halves round up in magnitude (0.5 gives 1, 2.5 gives 3), at most 11 decimals appear,
    // and places after the eleventh significant digit are filled with zeros.
    const Case cases[] = {
        {N("1"), 17, -1, " 1.0000000000E+00"},
        {N("-5"), 17, -1, "-5.0000000000E+00"},
        {Real6(), 17, -1, " 0.0000000000E+00"},
        {N("1E-7"), 17, -1, " 1.0000000000E-07"},
        {kLargest, 17, -1, " 1.7014118346E+38"},
        {kSmallest, 17, -1, " 2.9387358771E-39"},
        {W(0x0181, 0x0000, 0x0000), 17, -1, " 1.0000000000E+00"},
        {W(0x0000, 0x0000, 0x8000), 17, -1, "-0.0000000000E+00"},
        {N("1"), 8, -1, " 1.0E+00"},
        {N("1"), 9, -1, " 1.00E+00"},
        {N("-1"), 10, -1, "-1.000E+00"},
        {N("1"), 0, -1, " 1.0E+00"},
        {N("1"), -5, -1, " 1.0E+00"},
        {N("1"), 30, -1, "              1.0000000000E+00"}, // at most 11 significant digits
        {N("9.99999999999"), 17, -1, " 1.0000000000E+01"},  // the carry raises the exponent
        {N("123.456"), 10, 2, "    123.46"},
        {N("-0.001"), 8, 2, "   -0.00"},
        {Real6(), 8, 2, "    0.00"},
        {N("1E10"), 0, 2, "10000000000.00"},
        {N("0.5"), 0, 0, "1"},
        {N("1.5"), 0, 0, "2"},
        {N("2.5"), 0, 0, "3"},
        {N("0.06"), 0, 0, "0"},
        {N("0.06"), 0, 1, "0.1"},
        {N("0.96"), 0, 1, "1.0"},
        {N("0.0123"), 0, 3, "0.012"},
        {N("2.5980762114"), 14, 5, "       2.59808"},
        {N("0.86602540379"), 14, 7, "     0.8660254"},
        {N("3.14159265359"), 0, 20, "3.14159265360"}, // 11 significant digits at most
        {N("1E20"), 0, 0, "100000000000000000000"},
        {kLargest, 0, 11, "170141183460000000000000000000000000000.00000000000"},
    };
    for (const Case& c : cases) {
        // The overload that returns a string and the one that writes to an output must agree on
        // the text.
        EXPECT_EQ(WriteReal(c.x, c.width, c.decimals), c.text) << c.width << " " << c.decimals;
        StringOutput out;
        WriteReal(out, c.x, c.width, c.decimals);
        EXPECT_EQ(out.text(), c.text);
    }
    // Asking for more than eleven digits changes nothing; the same limit shows in the table at
    // width 30.
    EXPECT_EQ(FormatReal(N("2.5"), -20), FormatReal(N("2.5"), -11));
}

// The last argument is the capacity. The number is cut to it first and blanks are added
// afterwards, up to the width or the capacity, whichever is less. Cutting the padded text instead
// would turn 123.456 at capacity 5 into four blanks and a 1, not "123.4". The digit count still
// follows the full width, as the cut " 1.00000" shows.
TEST(StrReal, CapacityCutsThenPads) {
    EXPECT_EQ(StrReal(N("123.456"), 10, 2, 255), "    123.46");
    EXPECT_EQ(StrReal(N("123.456"), 10, 2, 5), "123.4");
    EXPECT_EQ(StrReal(N("1"), 17, -1, 8), " 1.00000");
    EXPECT_EQ(StrReal(N("5"), 6, 1, 255), "   5.0");
    EXPECT_EQ(StrReal(N("5"), 6, 1, 4), " 5.0");
    EXPECT_EQ(StrReal(N("5"), 6, 1, 0), "");
    EXPECT_EQ(StrReal(N("5"), 6, 1, -3), "");
}

TEST(ParseReal, Accepted) {
    struct Case {
        const char* text;
        Real6 value;
        std::size_t rest;
    };
    const Real6 e7 = N("1E-7");
    // The last column is the number of characters left over, which is not an error here. An E
    // followed by an unusable character is itself consumed and counts as exponent 0, so "1Ex"
    // gives 1 with only the x left, whereas "1E" at the end of the text is a failure. "-0" yields
    // the plain zero.
    const Case cases[] = {
        {"1E-7", e7, 0},         {"1.0E-7", e7, 0},        {"0.0000001", e7, 0},
        {"1e-7", e7, 0},         {".", Real6(), 0},        {"-.", Real6(), 0},
        {"-0", Real6(), 0},      {"5.", N("5"), 0},        {"1E$10", N("1E16"), 0},
        {"1e$a", N("1E10"), 0},  {"2E-$A", N("2E-10"), 0}, {"+5", N("5"), 0},
        {" 5", N("5"), 0},       {"-2.5", N("-2.5"), 0},   {"0.1", N("0.1"), 0},
        {"1.5abc", N("1.5"), 3}, {"1Ex", N("1"), 1},       {"12 34", N("12"), 3},
        {"1E$g", N("1"), 1},     {"7E2.5", N("700"), 2},   {"1.7E38", N("1.7E38"), 0},
        {"1E-63", Real6(), 0},   // far below the smallest: zero, no error
        {"0.1E-63", Real6(), 0}, // n = -64 is scaled in two steps
    };
    for (const Case& c : cases) {
        const ParseResult r = ParseReal(c.text);
        ASSERT_TRUE(r.ok()) << c.text;
        EXPECT_TRUE(Same(r.value, c.value)) << c.text << ": " << testing::PrintToString(r.value);
        EXPECT_EQ(r.unconsumed, c.rest) << c.text;
    }
    // 39 digits still fit while they are accumulated.
    const ParseResult big = ParseReal(Text("1", 38, '0', ""));
    // 10^38 is still below the largest value, about 1.7014E+38. One more digit would pass it,
    // which is the 40-digit case in Failures.
    ASSERT_TRUE(big.ok());
    EXPECT_EQ(WriteReal(big.value, 17), " 1.0000000000E+38");
}

// The digits as the plain sequence acc = Add(Times10(acc), digit), then the
// scaling by 10^-fraction_digits in the same two steps ParseReal takes.
std::optional<Real6> AccumulateDigits(const std::string& digits, int fraction_digits) {
    Real6 acc;
    for (char c : digits) {
        const auto tenfold = Times10(acc);
        if (!tenfold)
            return std::nullopt;
        // Once the number needs more than 40 bits, this addition may round, and so may the next
        // multiplication by ten. The final bits therefore depend on taking the digits one at a
        // time, which is what the comparison with ParseReal tests.
        acc = Add(*tenfold, FromLongInt(c - '0'));
    }
    int n = -fraction_digits;
    // Digit strings here have at most 42 digits, so a second step is at most 10^-6: for n = -40
    // the scaling is by 10^-36 and then 10^-4. Going down cannot overflow, so the first result is
    // used unchecked.
    if (n < -36) {
        acc = *ScalePow10(acc, -36);
        n += 36;
    }
    return ScalePow10(acc, n);
}

TEST(ParseReal, LongMantissasMatchDigitByDigitAccumulation) {
    OperandSource source(13);
    for (int i = 0; i < 20000; ++i) {
        // Lengths reach 42, past the 39 digits that can still fit, so the sweep meets overflow as
        // well as success. Both sides must then fail together.
        const int length = 1 + int(source.Next() % 42);
        std::string digits;
        for (int k = 0; k < length; ++k)
            digits += char('0' + source.Next() % 10);
        // The point may fall before the first digit or after the last; ParseReal accepts both.
        const int point = int(source.Next() % std::uint64_t(length + 1));
        const std::string text = digits.substr(0, std::size_t(point)) + "." + digits.substr(std::size_t(point));
        const auto expected = AccumulateDigits(digits, length - point);
        const ParseResult r = ParseReal(text);
        ASSERT_EQ(r.ok(), expected.has_value()) << text;
        if (expected) {
            ASSERT_TRUE(Same(r.value, *expected)) << text;
        }
    }
}

TEST(ParseReal, Failures) {
    // A written exponent of 64 or more is refused whatever the mantissa, so "1E-64" fails although
    // "0.1E-63" is the same number and reads as zero. The hexadecimal $40 is 64 as well. 1E39,
    // 10E38 and 2E38 pass the exponent check but exceed the largest value. In all cases the
    // returned value must be zero.
    const char* cases[] = {
        "",
        "abc",
        "-",
        "+x",
        "  5", // only one blank is skipped
        "1E",
        "1E+",
        "1e-",
        "1E$",
        "1E64",
        "1E-64",
        "1E$40",
        "1E39",
        "10E38",
        "2E38",
        "0.00000000000001E-63",                     // n = -77
        "1000000000000000000000000000000000000000", // 40 digits overflow while reading
    };
    for (const char* text : cases) {
        const ParseResult r = ParseReal(text);
        EXPECT_FALSE(r.ok()) << text;
        EXPECT_TRUE(Same(r.value, Real6())) << text;
    }
}

TEST(ValReal, Positions) {
    struct Case {
        const char* text;
        Real6 value;
        std::size_t position;
    };
    // Position 0 means success; otherwise it is the 1-based place of the first character that
    // cannot be used, or one past the end when the text stops too early or the number is out of
    // range: "1E" gives 3 and "1E39" gives 5. Unlike ParseReal, several leading blanks are
    // skipped, but leftovers are an error, even the trailing blank in "  1.5 ".
    const Case cases[] = {
        {"  12", N("12"), 0},   {"1.5x", Real6(), 4}, {"abc", Real6(), 1},  {"", Real6(), 1},
        {"1E", Real6(), 3},     {"   ", Real6(), 4},  {"-", Real6(), 2},    {"1E39", Real6(), 5},
        {"  1.5 ", Real6(), 6}, {" -3", N("-3"), 0},  {"1E99", Real6(), 5},
    };
    for (const Case& c : cases) {
        const ValResult r = ValReal(c.text);
        EXPECT_EQ(r.error_position, c.position) << '"' << c.text << '"';
        EXPECT_TRUE(Same(r.value, c.value)) << c.text;
    }
}

TEST(ReadReal, TokensAndPendingCode) {
    StringInput bad("1.5abc\r\n");
    // ParseReal would accept the leading 1.5 and leave three characters, but a token read from
    // input must be a number as a whole, so the result is zero and an error code.
    EXPECT_TRUE(Same(ReadReal(bad), Real6()));
    EXPECT_EQ(IoResult(bad), RuntimeError::InvalidNumericFormat);
    EXPECT_EQ(IoResult(bad), 0); // reset by reading it

    StringInput padded("  -2.5  \r\n");
    EXPECT_TRUE(Same(ReadReal(padded), N("-2.5")));
    EXPECT_EQ(padded.rest(), "  \r\n"); // the blank after the token stays
    EXPECT_EQ(IoResult(padded), 0);

    StringInput retry("abc 5\r\n");
    // The bad token is consumed by the failing read, yet the code stays pending until IoResult
    // fetches it. Only then does the next read move on to the 5.
    ReadReal(retry);
    EXPECT_TRUE(Same(ReadReal(retry), Real6())) << "reads nothing while 106 is pending";
    EXPECT_EQ(retry.rest(), " 5\r\n");
    EXPECT_EQ(IoResult(retry), RuntimeError::InvalidNumericFormat);
    EXPECT_TRUE(Same(ReadReal(retry), N("5")));

    StringInput lines("\r\n\r\n\t7\r\n");
    EXPECT_TRUE(Same(ReadReal(lines), N("7"))) << "empty lines and control characters are skipped";

    StringInput end("");
    EXPECT_TRUE(Same(ReadReal(end), Real6()));
    EXPECT_EQ(IoResult(end), 0) << "end of file gives 0 without error";

    // The literal is split because a hexadecimal escape takes all hex digits that follow it;
    // joined, the 7 would become part of the escape.
    StringInput eof_char("5\x1A"
                         "7");
    EXPECT_TRUE(Same(ReadReal(eof_char), N("5")));
    EXPECT_TRUE(Same(ReadReal(eof_char), Real6())) << "the end-of-file character stops reading";
    EXPECT_EQ(IoResult(eof_char), 0);
}

TEST(ReadReal, TokenOfSixtyFourCharactersAtMost) {
    // Two characters, 61 zeros and the 1 make exactly 64; the blank ends the token and does not
    // count.
    StringInput fits(Text("0.", 61, '0', "1 9")); // 64 characters
    EXPECT_TRUE(Same(ReadReal(fits), ParseReal(Text("0.", 61, '0', "1")).value));
    EXPECT_EQ(IoResult(fits), 0);

    // Reading only the first 64 characters would give 1 for 10^5.
    StringInput longer(Text("1.", 62, '0', "E5 9"));
    EXPECT_TRUE(Same(ReadReal(longer), Real6()));
    EXPECT_EQ(IoResult(longer), RuntimeError::InvalidNumericFormat);
    EXPECT_EQ(longer.rest(), " 9") << "the whole token is consumed";

    // A token of 71 characters must be skipped to its end, or the next read would start among the
    // remaining x characters and not find the 9.
    StringInput junk(Text("1", 70, 'x', " 9"));
    ReadReal(junk);
    EXPECT_EQ(IoResult(junk), RuntimeError::InvalidNumericFormat);
    EXPECT_TRUE(Same(ReadReal(junk), N("9")));
}

TEST(ReadLine, SkipsTheRestOfTheLine) {
    StringInput input("1.5abc\r\n2\r\n");
    ReadReal(input);
    ReadLine(input);
    EXPECT_EQ(input.rest(), "\r\n2\r\n") << "nothing happens while 106 is pending";
    EXPECT_EQ(IoResult(input), RuntimeError::InvalidNumericFormat);
    // With the code fetched, the same call now works: ReadReal had already taken "1.5abc", so just
    // the line end is skipped here.
    ReadLine(input);
    EXPECT_EQ(input.rest(), "2\r\n");
    EXPECT_TRUE(Same(ReadReal(input), N("2")));
    ReadLine(input);
    EXPECT_EQ(input.rest(), "");

    // A carriage return ends the line by itself; a line feed is taken along when it follows, as
    // the cases above show.
    StringInput lone_cr("a\rb");
    ReadLine(lone_cr);
    EXPECT_EQ(lone_cr.rest(), "b");
    StringInput unterminated("abc");
    ReadLine(unterminated); // stops at the end
    EXPECT_EQ(unterminated.rest(), "");
}

// Integers below 10^11 are written with all their digits and read back exactly.
TEST(RoundTrip, IntegersThroughWriteAndParse) {
    OperandSource source(11);
    for (int i = 0; i < 100000; ++i) {
        const std::int64_t n = std::int64_t(source.Next() % 100'000'000'000) * (i % 2 ? 1 : -1);
        // n can exceed 32 bits, so it is put together from two parts. Division and remainder both
        // truncate toward zero, so the parts never have opposite signs: -12345678901 gives -123456
        // and -78901. Magnitudes below 10^11 fit the 40-bit mantissa, hence product and sum are
        // exact.
        const std::int32_t hi = std::int32_t(n / 100000), lo = std::int32_t(n % 100000);
        const Real6 x = Add(Multiply(FromLongInt(hi), FromLongInt(100000)), FromLongInt(lo));
        const std::string text = WriteReal(x, 17);
        const ParseResult back = ParseReal(text);
        ASSERT_TRUE(back.ok() && back.unconsumed == 0) << text;
        ASSERT_TRUE(Same(back.value, x)) << text;
        // With 0 decimals the fixed form writes the integer without a point, and this path must be
        // exact too.
        ASSERT_TRUE(Same(ParseReal(FormatReal(x, 0)).value, x)) << n;
    }
}

// Eleven digits are fewer than a Real6 holds, so values do not survive a
// round trip, but the printed text does: reading it back and printing again
// gives the same text.
TEST(RoundTrip, PrintedTextIsStable) {
    OperandSource source(12);
    for (int i = 0; i < 100000; ++i) {
        // Exponents 4 to 251 stay clear of both ends of the range, so a text that was rounded up
        // or down still reads back as a nonzero value without overflow.
        const Real6 x = source.Any().WithExponent(std::uint8_t(4 + source.Next() % 248));
        const std::string text = WriteReal(x, 17);
        const ParseResult back = ParseReal(text);
        ASSERT_TRUE(back.ok() && back.unconsumed == 0) << text;
        ASSERT_EQ(WriteReal(back.value, 17), text) << testing::PrintToString(x);
    }
}

} // namespace
} // namespace mathcore_test
