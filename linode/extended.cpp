// Exact conversions between Real6 and the 80-bit extended format, and the
// conversion of a typed number. Narrowing works on the bits of the extended
// value; widening scales the 40-bit mantissa by a power of two, which is exact.
//
// Extended layout (the first ten bytes of a long double, little-endian): a 64-bit
// mantissa whose bit 63 is the explicit integer bit, then 15 exponent bits
// biased by 16383 and the sign. Exponent 0 holds zero and the denormals, 0x7FFF
// the infinities and NaNs.
#include "linode/extended.h"

#include "mathcore/fatal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace linode {

using mathcore::Real6;

namespace {

constexpr int kExtendedBias = 16383;
constexpr int kReal6Bias = 129;
constexpr int kExtendedMaxExp = 0x7FFF;

struct Extended {
    uint64_t mantissa;
    int exp; // biased
    bool negative;
};

#if LDBL_MANT_DIG == 64
Extended Unpack(long double x) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &x, sizeof x);
    Extended e;
    std::memcpy(&e.mantissa, bytes, 8);
    const unsigned top = unsigned(bytes[8]) | unsigned(bytes[9]) << 8;
    e.exp = int(top & 0x7FFF);
    e.negative = (top & 0x8000) != 0;
    return e;
}
#else
// The fields the extended format would hold for x, whose significand fits 64
// bits. Values below the normal extended range come out as zero.
Extended Unpack(long double x) {
    Extended e{0, 0, std::signbit(x)};
    if (std::isnan(x) || std::isinf(x)) {
        e.exp = kExtendedMaxExp;
        e.mantissa = std::isnan(x) ? uint64_t{3} << 62 : uint64_t{1} << 63;
        return e;
    }
    if (x == 0)
        return e;
    int binary_exp = 0;
    const long double fraction = std::frexp(std::fabs(x), &binary_exp); // [0.5, 1)
    e.exp = binary_exp - 1 + kExtendedBias;
    if (e.exp <= 0)
        return Extended{0, 0, e.negative};
    e.mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
    return e;
}
#endif

enum class Narrowed { Value, Overflow, Invalid };

Narrowed NarrowBits(Ext x, Real6& out) {
    const Extended e = Unpack(static_cast<long double>(x));
    if (e.exp == kExtendedMaxExp)
        return (e.mantissa << 1) == 0 ? Narrowed::Overflow : Narrowed::Invalid;
    out = Real6();
    // Zero and the denormals lie far below the smallest Real6.
    if (e.exp == 0 || (e.mantissa >> 63) == 0)
        return Narrowed::Value;

    // 40 of the 64 mantissa bits stay; the first dropped bit rounds (ties away
    // from zero). A carry out of the top makes the mantissa 1.0 again, one
    // binary place up.
    uint64_t sig = (e.mantissa >> 24) + (e.mantissa >> 23 & 1);
    int exp = e.exp - kExtendedBias + kReal6Bias;
    if (sig >> 40) {
        sig >>= 1;
        ++exp;
    }
    if (exp <= 0)
        return Narrowed::Value;
    if (exp > 255)
        return Narrowed::Overflow;
    const uint64_t fraction = sig & ((uint64_t{1} << 39) - 1);
    out = Real6::FromBits((e.negative ? uint64_t{1} << 47 : 0) | fraction << 8 | uint64_t(exp));
    return Narrowed::Value;
}

} // namespace

// 2^(e - 168) for the exponent bytes e = 1..255: the weight of the lowest bit of
// a 40-bit mantissa with hidden bit. Powers of two, so products with them are exact.
constexpr std::array<long double, 256> kMantissaWeights = [] {
    std::array<long double, 256> weights{};
    long double weight = 1;
    for (int k = 0; k < kReal6Bias + 39 - 1; ++k)
        weight /= 2;
    for (int e = 1; e < 256; ++e, weight *= 2)
        weights[size_t(e)] = weight;
    return weights;
}();
static_assert(kMantissaWeights[129] * (uint64_t{1} << 39) == 1.0L);

Ext Widen(Real6 r) {
    // The 40-bit mantissa converts exactly, and so does its scaling. (Assembling
    // the ten bytes in memory would stall the load that follows.)
    if (r.is_zero())
        return r.is_negative() ? Ext(-0.0L) : Ext(0.0L);
    const uint64_t mantissa = (r.bits() >> 8 & ((uint64_t{1} << 39) - 1)) | uint64_t{1} << 39;
    const long double magnitude = static_cast<long double>(mantissa) * kMantissaWeights[r.exponent()];
    return Ext(r.is_negative() ? -magnitude : magnitude);
}

std::optional<Real6> TryNarrow(Ext x) {
    Real6 r;
    if (NarrowBits(x, r) != Narrowed::Value)
        return std::nullopt;
    return r;
}

Real6 Narrow(Ext x) {
    Real6 r;
    switch (NarrowBits(x, r)) {
    case Narrowed::Value: break;
    case Narrowed::Overflow: mathcore::FatalRuntimeError(mathcore::RuntimeError::FloatOverflow);
    case Narrowed::Invalid: mathcore::FatalRuntimeError(mathcore::RuntimeError::InvalidFloatOperation);
    }
    return r;
}

Ext RoundWhole(Ext x) { return Ext(std::nearbyint(static_cast<long double>(x))); }

int16_t RoundDevice(Ext x) { return static_cast<int16_t>(std::lrint(static_cast<long double>(x))); }

#if LDBL_MANT_DIG > 64
long double RoundToExtended(long double x) {
    if (x == 0 || std::isnan(x) || std::isinf(x))
        return x;
    int binary_exp = 0;
    const long double fraction = std::frexp(x, &binary_exp);
    // The scaled fraction has 64 integer bits; rint rounds off the rest, ties to even.
    return std::ldexp(std::rint(std::ldexp(fraction, 64)), binary_exp - 64);
}
#endif

std::optional<Ext> ExtendedFromText(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    auto digit = [&](size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };

    // The text is checked here and rewritten in a form strtold reads whole: a
    // leading 0 makes a lone point read as 0.
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        number += text[i++];
    number += '0';
    size_t digits = 0;
    while (digit(i)) {
        number += text[i++];
        ++digits;
    }
    const bool point = i < text.size() && text[i] == '.';
    if (point) {
        number += text[i++];
        while (digit(i)) {
            number += text[i++];
            ++digits;
        }
    }
    if (digits == 0 && !point)
        return std::nullopt;

    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negative = text[i++] == '-';
        if (!digit(i))
            return std::nullopt;
        long exponent = 0;
        while (digit(i))
            exponent = std::min(exponent * 10 + (text[i++] - '0'), 100000L);
        if (exponent >= 4999)
            return std::nullopt;
        number += 'e';
        number += std::to_string(negative ? -exponent : exponent);
    }
    if (i != text.size())
        return std::nullopt;

    char* end = nullptr;
    const long double value = std::strtold(number.c_str(), &end);
    if (end != number.c_str() + number.size() || std::isinf(value))
        return std::nullopt;
    return Ext(value);
}

} // namespace linode
