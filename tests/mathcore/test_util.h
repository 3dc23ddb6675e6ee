// Helpers shared by the mathcore tests: building values from words or
// decimal constants, printing them as words, catching fatal error codes, and
// a generator of random and boundary operands.
#pragma once

#include <cstdio>
#include <functional>
#include <ostream>
#include <random>

#include "mathcore/fatal.h"
#include "mathcore/nearest.h"
#include "mathcore/real6.h"

namespace mathcore {
inline void PrintTo(Real6 x, std::ostream* os) {
    char text[32];
    std::snprintf(text, sizeof text, "(0x%04X, 0x%04X, 0x%04X)", x.w0(), x.w1(), x.w2());
    *os << text;
}
} // namespace mathcore

namespace mathcore_test {

using mathcore::Real6;

inline Real6 W(std::uint16_t w0, std::uint16_t w1, std::uint16_t w2) { return Real6::FromWords(w0, w1, w2); }
inline Real6 N(const char* decimal) { return mathcore::NearestReal6(decimal); }

// The code of the fatal error that f raises, or 0 when it returns.
inline int ErrorCode(const std::function<void()>& f) {
    try {
        f();
    } catch (const mathcore::FatalError& e) {
        return e.code();
    }
    return 0;
}

// Nonzero operands with canonical encodings: fully random patterns mixed with
// the cases where faults hide (extreme exponents, all-ones and empty
// fractions, short operands, a guard-relevant low byte).
class OperandSource {
public:
    explicit OperandSource(std::uint64_t seed) : rng_(seed) {}

    Real6 Any() {
        std::uint64_t bits = rng_() & 0xFFFF'FFFF'FFFF;
        int exp = int(rng_() % 255) + 1;
        switch (rng_() % 8) {
        case 0: exp = int(rng_() % 6) + 1; break;                // near the smallest
        case 1: exp = 250 + int(rng_() % 6); break;              // near the largest
        case 2: bits |= 0x7FFF'FFFF'FF00; break;                 // all fraction bits set
        case 3: bits &= ~std::uint64_t(0x7FFF'FFFF'FF00); break; // a power of two
        case 4: bits &= ~std::uint64_t(0xFFFF'FF00); break;      // short operand
        default: break;
        }
        return Real6::FromBits((bits & ~std::uint64_t(0xFF)) | std::uint64_t(exp));
    }

    // An operand whose exponent lies within +-spread of x's.
    Real6 Near(Real6 x, int spread) {
        const int exp = std::clamp(int(x.exponent()) + int(rng_() % std::uint64_t(2 * spread + 1)) - spread, 1, 255);
        return Any().WithExponent(std::uint8_t(exp));
    }

    std::uint64_t Next() { return rng_(); }

private:
    std::mt19937_64 rng_;
};

} // namespace mathcore_test
