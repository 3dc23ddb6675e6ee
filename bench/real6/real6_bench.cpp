// Throughput of Real6 operations beside the same operation in hardware double
// and in the compiler's software binary128 (__float128; the elementary
// functions from libquadmath). Every benchmark cycles through 1024 varied
// operands so that nothing folds into a constant, and every result passes
// through DoNotOptimize.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#if defined(MATHDEMOS_HAVE_QUADMATH)
extern "C" {
#include <quadmath.h>
}
#endif

#include "mathcore/real6core.h"
#include "mathcore/realfunc.h"
#include "mathcore/realtext.h"

namespace {

using mathcore::Real6;

// The wrap (i + 1) & kMask only works because this is a power of two: 1023 + 1 masked with 1023
// gives 0. Operand vectors indexed that way must hold at least this many elements.
constexpr std::size_t kCount = 1024;
constexpr std::size_t kMask = kCount - 1;

// Random Real6 values with exponent bytes in [low, high], both signs unless positive.
std::vector<Real6> Reals(std::uint64_t seed, int low, int high, bool positive = false) {
    std::mt19937_64 rng(seed);
    std::vector<Real6> v(kCount);
    for (Real6& x : v) {
        // The mask keeps the upper 40 of the 48 bits and clears the low byte, which is where the
        // exponent goes.
        std::uint64_t bits = rng() & 0xFFFF'FFFF'FF00;
        if (positive)
            bits &= ~mathcore::detail::kSignBit;
        // The low byte is still zero here, so OR simply sets it. For low 110 and high 150 the
        // remainder is 0 to 40, giving 110 to 150. Bounds must stay within 1 to 255: a byte of 0
        // stands for zero, and a larger value would spill into the mantissa.
        x = Real6::FromBits(bits | std::uint64_t(low + int(rng() % std::uint64_t(high - low + 1))));
    }
    return v;
}

// Random doubles with the same spread of binary exponents (Real6 byte e is 2^(e-129)).
std::vector<double> Doubles(std::uint64_t seed, int low, int high, bool positive = false) {
    std::mt19937_64 rng(seed);
    std::vector<double> v(kCount);
    for (double& x : v) {
        // Dropping 12 of 64 random bits leaves 52, so the quotient lies in [0, 1) and the mantissa
        // in [1, 2).
        const double mantissa = 1.0 + double(rng() >> 12) / double(std::uint64_t(1) << 52);
        // Byte 110 becomes 2^-19 and byte 150 becomes 2^21. The spread matches Reals, but the same
        // seed does not give the same numbers, since the bits are used differently.
        x = std::ldexp(mantissa, low - 129 + int(rng() % std::uint64_t(high - low + 1)));
        // The sign costs a further draw, which is skipped when positive is set, so one seed yields
        // different magnitudes in the two modes.
        if (!positive && (rng() & 1))
            x = -x;
    }
    return v;
}

#if defined(MATHDEMOS_HAVE_QUADMATH)
std::vector<__float128> Quads(const std::vector<double>& d) {
    std::vector<__float128> v(d.size());
    // Widening a double to binary128 is exact, so both types work on identical values.
    for (std::size_t i = 0; i < d.size(); ++i)
        v[i] = d[i];
    return v;
}
#endif

// ---- Add, Multiply, Divide

template <typename T, typename Op>
void Binary(benchmark::State& state, const std::vector<T>& a, const std::vector<T>& b, Op op) {
    // The index step and the two loads are timed along with the operation, for every type alike,
    // which matters most when comparing the fastest ones.
    std::size_t i = 0;
    for (auto _ : state) {
        T z = op(a[i], b[i]);
        benchmark::DoNotOptimize(z);
        i = (i + 1) & kMask;
    }
    state.SetItemsProcessed(state.iterations());
}

// Magnitudes run from 2^-19 to just below 2^22, so products stay below 2^44 and quotients below
// 2^41, far from overflow, and no divisor is zero. Exponents differ by up to 40, so additions meet
// many alignment distances.
const auto kRealA = Reals(1, 110, 150);
const auto kRealB = Reals(2, 110, 150);
const auto kDoubleA = Doubles(1, 110, 150);
const auto kDoubleB = Doubles(2, 110, 150);

void Real6Add(benchmark::State& s) {
    Binary(s, kRealA, kRealB, [](Real6 a, Real6 b) { return a + b; });
}
void DoubleAdd(benchmark::State& s) {
    Binary(s, kDoubleA, kDoubleB, [](double a, double b) { return a + b; });
}
void Real6Multiply(benchmark::State& s) {
    Binary(s, kRealA, kRealB, [](Real6 a, Real6 b) { return a * b; });
}
void DoubleMultiply(benchmark::State& s) {
    Binary(s, kDoubleA, kDoubleB, [](double a, double b) { return a * b; });
}
void Real6Divide(benchmark::State& s) {
    Binary(s, kRealA, kRealB, [](Real6 a, Real6 b) { return a / b; });
}
void DoubleDivide(benchmark::State& s) {
    Binary(s, kDoubleA, kDoubleB, [](double a, double b) { return a / b; });
}
// Registration order is the order of the report, which puts each Real6 result directly above its
// double counterpart.
BENCHMARK(Real6Add);
BENCHMARK(DoubleAdd);
BENCHMARK(Real6Multiply);
BENCHMARK(DoubleMultiply);
BENCHMARK(Real6Divide);
BENCHMARK(DoubleDivide);

#if defined(MATHDEMOS_HAVE_QUADMATH)
// Initialised from kDoubleA, which must stay defined earlier in this file, as globals of one file
// are initialised in order of definition.
const auto kQuadA = Quads(kDoubleA);
const auto kQuadB = Quads(kDoubleB);
void Float128Add(benchmark::State& s) {
    Binary(s, kQuadA, kQuadB, [](__float128 a, __float128 b) { return a + b; });
}
void Float128Multiply(benchmark::State& s) {
    Binary(s, kQuadA, kQuadB, [](__float128 a, __float128 b) { return a * b; });
}
void Float128Divide(benchmark::State& s) {
    Binary(s, kQuadA, kQuadB, [](__float128 a, __float128 b) { return a / b; });
}
BENCHMARK(Float128Add);
BENCHMARK(Float128Multiply);
BENCHMARK(Float128Divide);
#endif

// ---- Text

// A TextOutput that copies into a fixed buffer, as a console line would.
class BufferOutput : public mathcore::TextOutput {
public:
    void Put(std::string_view text) override {
        // A piece that no longer fits goes to the front again: at length 250, ten more characters
        // would make 260, so they overwrite from 0. Each single piece must fit in 256 bytes.
        if (length_ + text.size() > sizeof buffer_)
            length_ = 0;
        std::memcpy(buffer_ + length_, text.data(), text.size());
        length_ += text.size();
    }
    void Reset() { length_ = 0; }
    // The text is not terminated by a NUL, so the pointer serves only to make the buffer visible
    // to the optimiser.
    const char* data() const { return buffer_; }

private:
    char buffer_[256];
    std::size_t length_ = 0;
};

// Bytes 1 to 255 cover every nonzero binary exponent, from 2^-128 to just below 2^127, so decimal
// exponents of both signs and up to two digits occur.
const auto kTextReals = Reals(3, 1, 255);
const auto kTextDoubles = Doubles(3, 1, 255);

void Real6WriteReal(benchmark::State& state) {
    BufferOutput out;
    std::size_t i = 0;
    for (auto _ : state) {
        // Without this the texts would pile up across iterations and now and then take the
        // wrap-around path in Put.
        out.Reset();
        mathcore::WriteReal(out, kTextReals[i], 17);
        benchmark::DoNotOptimize(out.data());
        // The writes into the buffer count as observed only with this barrier; the line before
        // merely lets its address escape.
        benchmark::ClobberMemory();
        i = (i + 1) & kMask;
    }
    state.SetItemsProcessed(state.iterations());
}

void Snprintf(benchmark::State& state) {
    char buffer[64];
    std::size_t i = 0;
    for (auto _ : state) {
        // A negative number takes 17 characters here (sign, digit, point, ten decimals, E,
        // exponent sign, two digits), the width given to WriteReal.
        std::snprintf(buffer, sizeof buffer, "%.10E", kTextDoubles[i]);
        benchmark::DoNotOptimize(buffer);
        benchmark::ClobberMemory();
        i = (i + 1) & kMask;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Real6WriteReal);
BENCHMARK(Snprintf);

// The width-17 texts of varied values, as typed or printed numbers look.
std::vector<std::string> Texts() {
    std::vector<std::string> v;
    // With bytes 4 to 250 the values keep clear of both ends of the range, so rounding to the
    // printed digits cannot push a text out of it.
    for (Real6 x : Reals(4, 4, 250))
        v.push_back(mathcore::WriteReal(x, 17));
    return v;
}
// Both parsers read these same strings, so their times differ by the parsing and not by the input.
const std::vector<std::string> kTexts = Texts();

void Real6ParseReal(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        mathcore::ParseResult r = mathcore::ParseReal(kTexts[i]);
        benchmark::DoNotOptimize(r);
        i = (i + 1) & kMask;
    }
    state.SetItemsProcessed(state.iterations());
}

void Strtod(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        char* end = nullptr;
        double d = std::strtod(kTexts[i].c_str(), &end);
        benchmark::DoNotOptimize(d);
        benchmark::DoNotOptimize(end);
        i = (i + 1) & kMask;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Real6ParseReal);
BENCHMARK(Strtod);

// ---- Elementary functions

template <typename T, typename Op>
void Unary(benchmark::State& state, const std::vector<T>& a, Op op) {
    // Same scheme as Binary with one operand, so the vector needs kCount elements here too.
    std::size_t i = 0;
    for (auto _ : state) {
        T z = op(a[i]);
        benchmark::DoNotOptimize(z);
        i = (i + 1) & kMask;
    }
    state.SetItemsProcessed(state.iterations());
}

// Sqrt and Ln over a wide positive range, Exp over |x| < 64, Sin over |x| < 128.
const auto kRealWide = Reals(5, 30, 230, true);
// Positive like its Real6 partner, because square root and logarithm have no real result for
// negative arguments.
const auto kDoubleWide = Doubles(5, 30, 230, true);
// Byte 134 means 2^5 times a mantissa below 2, hence the bound 64; e^64 is about 6.2e27, well
// inside the Real6 range. Exponents are spread evenly, so 29 of the 35 possible bytes give |x| < 1
// and small arguments dominate the average.
const auto kRealExp = Reals(6, 100, 134);
const auto kDoubleExp = Doubles(6, 100, 134);
const auto kRealSin = Reals(7, 100, 135);
const auto kDoubleSin = Doubles(7, 100, 135);

void Real6Sqrt(benchmark::State& s) {
    Unary(s, kRealWide, [](Real6 x) { return mathcore::Sqrt(x); });
}
void DoubleSqrt(benchmark::State& s) {
    // The lambda selects the double overload; the bare name std::sqrt is an overload set from
    // which Op could not be deduced.
    Unary(s, kDoubleWide, [](double x) { return std::sqrt(x); });
}
void Real6Ln(benchmark::State& s) {
    Unary(s, kRealWide, [](Real6 x) { return mathcore::Ln(x); });
}
void DoubleLog(benchmark::State& s) {
    Unary(s, kDoubleWide, [](double x) { return std::log(x); });
}
void Real6Exp(benchmark::State& s) {
    Unary(s, kRealExp, [](Real6 x) { return mathcore::Exp(x); });
}
void DoubleExp(benchmark::State& s) {
    Unary(s, kDoubleExp, [](double x) { return std::exp(x); });
}
void Real6Sin(benchmark::State& s) {
    Unary(s, kRealSin, [](Real6 x) { return mathcore::Sin(x); });
}
void DoubleSin(benchmark::State& s) {
    Unary(s, kDoubleSin, [](double x) { return std::sin(x); });
}
BENCHMARK(Real6Sqrt);
BENCHMARK(DoubleSqrt);
BENCHMARK(Real6Ln);
BENCHMARK(DoubleLog);
BENCHMARK(Real6Exp);
BENCHMARK(DoubleExp);
BENCHMARK(Real6Sin);
BENCHMARK(DoubleSin);

#if defined(MATHDEMOS_HAVE_QUADMATH)
// Made from the double operands, so these rows compare with the double ones on equal arguments.
const auto kQuadWide = Quads(kDoubleWide);
const auto kQuadExp = Quads(kDoubleExp);
const auto kQuadSin = Quads(kDoubleSin);
void Float128Sqrt(benchmark::State& s) {
    Unary(s, kQuadWide, [](__float128 x) { return sqrtq(x); });
}
void Float128Log(benchmark::State& s) {
    Unary(s, kQuadWide, [](__float128 x) { return logq(x); });
}
void Float128Exp(benchmark::State& s) {
    Unary(s, kQuadExp, [](__float128 x) { return expq(x); });
}
void Float128Sin(benchmark::State& s) {
    Unary(s, kQuadSin, [](__float128 x) { return sinq(x); });
}
BENCHMARK(Float128Sqrt);
BENCHMARK(Float128Log);
BENCHMARK(Float128Exp);
BENCHMARK(Float128Sin);
#endif

} // namespace

// Stands outside the namespace because it defines main, which must be global. The benchmarks above
// have registered themselves during static initialisation by the time it runs.
BENCHMARK_MAIN();
