// NormalCdf and NormalQuantile against the published values of the two
// approximations, and the symmetry of the quantiles for every probability that
// probnet and sampleval pass.
#include "mathcore/fatal.h"
#include "probnet/normal.h"

#include "mathcore/nearest.h"
#include "mathcore/realtext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mathcore::FromLongInt;
using mathcore::NearestReal6;
using mathcore::Real6;
using probnet::NormalCdf;
using probnet::NormalQuantile;

// Both integers are converted first and the division is done in Real6, so the quotient carries
// that type's rounding. The denominator must not be zero.
Real6 Fraction(int numerator, int denominator) { return FromLongInt(numerator) / FromLongInt(denominator); }

// The quantile is expected as a whole number of thousandths, cut and not rounded: for p = 0.1,
// -1.28172 becomes -1.281, where rounding would give -1.282.
TEST(NormalQuantile, TruncatedThousandths) {
    struct Case {
        const char* p;
        int thousandths;
        const char* why;
    };
    const Case cases[] = {
        {"0.0005", -3290, "lowest panel mark"},
        {"0.001", -3090, ""},
        {"0.005", -2576, ""},
        {"0.01", -2326, ""},
        {"0.02", -2054, ""},
        {"0.05", -1645, ""},
        {"0.1", -1281, "cut toward zero: the approximation is -1.28172"},
        {"0.2", -841, ""},
        {"0.3", -524, ""},
        {"0.4", -252, "q = p below one half"},
        {"0.5", 0, "exactly zero, without the formula"},
        {"0.9", 1281, "q = 1 - p above one half, the sign factor +1"},
        {"0.95", 1645, ""},
        {"0.9995", 3290, "highest panel mark"},
    };
    for (const Case& c : cases) {
        const Real6 z = NormalQuantile(NearestReal6(c.p));
        // The expected value is built by the same kind of division, -1281 / 1000 in Real6, and
        // compared without a tolerance. A result one thousandth off, or not cut at all, fails.
        EXPECT_TRUE(mathcore::Same(z, FromLongInt(c.thousandths) / FromLongInt(1000)))
            << "p = " << c.p << " gives " << mathcore::FormatReal(z, 6) << "; " << c.why;
    }
}

// One half is exact in binary, so 5/10 reaches the special case without a rounding error.
TEST(NormalQuantile, OneHalfIsAPositiveZero) {
    const Real6 z = NormalQuantile(Fraction(5, 10));
    EXPECT_TRUE(mathcore::Same(z, Real6())) << "bits " << std::hex << z.bits();
}

// p and the complementary probability as each program computes them.
struct Pair {
    Real6 p;
    // Computed on its own path, not as 1 - p, so it may differ from that in the last bits.
    Real6 complement;
    std::string name;
};

// In each pair p lies below one half and the complement above it, which the sign check of the test
// relies on. 5/10 is left out: it is its own complement and its quantile is zero.
std::vector<Pair> ProgramProbabilities() {
    std::vector<Pair> pairs;
    for (int i = 1; i <= 4; ++i) // probnet's main marks i/10 below and above 5/10
        pairs.push_back({Fraction(i, 10), Fraction(10 - i, 10), std::to_string(i) + "/10"});
    for (int j = 2; j <= 8; j += 2) // its low and high marks j/100 and (100 - j)/100
        pairs.push_back({Fraction(j, 100), Fraction(100 - j, 100), std::to_string(j) + "/100"});
    // Kept as text so that each decimal is rounded to Real6 by itself, unlike the quotients above.
    const char* panel[][2] = {
        {"0.0005", "0.9995"}, {"0.001", "0.999"}, {"0.005", "0.995"}, {"0.01", "0.99"}, {"0.05", "0.95"},
        {"0.1", "0.9"},       {"0.2", "0.8"},     {"0.3", "0.7"},     {"0.4", "0.6"},   {"0.002", "0.998"},
        {"0.003", "0.997"},   {"0.004", "0.996"}, {"0.02", "0.98"},   {"0.03", "0.97"}, {"0.04", "0.96"},
    };
    for (const auto& [p, complement] : panel) // sampleval's marks and dotted lines
        pairs.push_back({NearestReal6(p), NearestReal6(complement), p});
    return pairs;
}

TEST(NormalQuantile, ComplementaryProbabilitiesGiveOppositeValues) {
    for (const Pair& pair : ProgramProbabilities()) {
        const Real6 low = NormalQuantile(pair.p);
        const Real6 high = NormalQuantile(pair.complement);
        // Exact equality can hold although the two probabilities are rounded separately: a
        // difference in the last bits disappears when the quantiles are cut to thousandths.
        EXPECT_TRUE(low == -high) << pair.name << ": " << mathcore::FormatReal(low, 6) << " against "
                                  << mathcore::FormatReal(high, 6);
        // Two zeros would pass the check above, so the sign is tested as well.
        EXPECT_TRUE(low < Real6()) << pair.name;
    }
}

TEST(NormalQuantile, OutsideTheOpenUnitIntervalIsAnInvalidOperation) {
    // The ends 0 and 1 are refused themselves, not just values beyond them.
    for (const char* p : {"0", "1", "-0.25", "1.5", "-1E-30"}) {
        try {
            NormalQuantile(NearestReal6(p));
            // Reached when the call returns normally; without it a missing exception would pass
            // unnoticed.
            ADD_FAILURE() << "p = " << p << " gave a value";
        } catch (const mathcore::FatalError& error) {
            EXPECT_EQ(error.code(), mathcore::RuntimeError::InvalidFloatOperation) << "p = " << p;
        }
    }
}

TEST(NormalCdf, PublishedValues) {
    struct Case {
        int x;
        const char* ten_decimals;
        const char* why;
    };
    // At 0 the result is 0.5000000005, the approximation's own error, as there is no special case
    // like the quantile's at one half.
    const Case cases[] = {
        {0, "0.5000000005", "x = 0 is evaluated like any other argument"},
        {-3, "0.0013499672", "x < 0 takes q"},
        {3, "0.9986500328", "x >= 0 takes 1 - q"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mathcore::FormatReal(NormalCdf(FromLongInt(c.x)), 10), c.ten_decimals)
            << "x = " << c.x << "; " << c.why;
}

// The approximation is within 7.5e-8 of the true distribution function; a wrong
// coefficient or a step out of order shows as a larger error.
TEST(NormalCdf, WithinTheErrorBoundOfTheApproximation) {
    struct Case {
        const char* x;
        const char* exact;
    };
    const Case cases[] = {
        {"-2.5", "0.00620966532577614"}, {"-1.5", "0.0668072012688581"}, {"-1", "0.158655253931457"},
        {"-0.5", "0.308537538725987"},   {"0.25", "0.598706325682924"},  {"1", "0.841344746068543"},
        {"1.75", "0.959940843136183"},   {"2", "0.977249868051821"},
    };
    // Rounding in Real6, near 2^-40 or about 1e-12 for these values, is tiny beside this bound, so
    // the check measures the approximation.
    const Real6 bound = NearestReal6("7.5E-8");
    for (const Case& c : cases) {
        const Real6 error = NormalCdf(NearestReal6(c.x)) - NearestReal6(c.exact);
        EXPECT_TRUE(mathcore::Abs(error) < bound) << "x = " << c.x << ": error " << mathcore::WriteReal(error, 17);
    }
}

// With q from the same formula, -x gives q and x gives 1 - q, so the sum misses one by rounding
// alone.
TEST(NormalCdf, BothTailsOfOneArgumentAddUpToOne) {
    const Real6 ulp = mathcore::Real6::FromWords(0x0059, 0, 0); // 2^-40
    // Starts at 1 because zero takes 1 - q on both sides: twice 0.5000000005 is 1.000000001, far
    // outside the two units allowed, about 1.8e-12.
    for (int tenths = 1; tenths <= 30; ++tenths) {
        const Real6 x = Fraction(tenths, 10);
        const Real6 sum = NormalCdf(x) + NormalCdf(-x);
        EXPECT_TRUE(mathcore::Abs(sum - FromLongInt(1)) <= ulp + ulp) << "x = " << tenths << "/10";
    }
}

} // namespace
