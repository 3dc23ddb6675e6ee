// Real6: the six-byte binary floating-point number that the demonstrations
// compute with, and its basic arithmetic. The rounding errors of this type are
// what pistab, piunstab and countloop show, so every operation reproduces the
// original integer algorithm bit for bit, including where it is not correctly
// rounded: an addend is cut off below an 8-bit guard byte (no sticky bit) and
// ignored entirely 40 or more binary places down, a product with a short operand
// leaves out one partial product, halves round away from zero, and results
// below the smallest positive value become zero without error.
//
// Format (bytes 0..5, or three little-endian words w0, w1, w2):
//   byte 0            exponent e, biased by 129; e = 0 means zero
//   bytes 1..5 bits   39-bit fraction f below a hidden leading 1
//   byte 5 bit 7      sign, 1 = negative
//   value = (-1)^s * (1 + f / 2^39) * 2^(e - 129)
//
// The operations run the integer cores of real6core.h on the bit pattern and
// raise the errors of fatal.h; both headers come with this one, so that a
// user of the type needs only it.
//
// No host floating point is used anywhere in this library.
#pragma once

#include "mathcore/fatal.h"
#include "mathcore/real6core.h"

#include <array>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

namespace mathcore {

class Real6 {
public:
    // Zero: six zero bytes.
    constexpr Real6() = default;

    static constexpr Real6 FromWords(std::uint16_t w0, std::uint16_t w1, std::uint16_t w2) {
        Real6 z;
        z.words_[0] = w0;
        z.words_[1] = w1;
        z.words_[2] = w2;
        return z;
    }
    // The six bytes as the low 48 bits, byte 0 lowest; higher bits are ignored.
    static constexpr Real6 FromBits(std::uint64_t bits) {
        if constexpr (std::endian::native == std::endian::little) {
            if (!std::is_constant_evaluated()) {
                // Two stores instead of three.
                Real6 z;
                const std::uint32_t low = std::uint32_t(bits);
                const std::uint16_t high = std::uint16_t(bits >> 32);
                std::memcpy(z.words_, &low, 4);
                std::memcpy(z.words_ + 2, &high, 2);
                return z;
            }
        }
        return FromWords(std::uint16_t(bits), std::uint16_t(bits >> 16), std::uint16_t(bits >> 32));
    }
    static constexpr Real6 FromBytes(const std::array<std::uint8_t, 6>& b) {
        return FromWords(std::uint16_t(b[0] | b[1] << 8), std::uint16_t(b[2] | b[3] << 8),
                         std::uint16_t(b[4] | b[5] << 8));
    }

    constexpr std::uint16_t w0() const { return words_[0]; }
    constexpr std::uint16_t w1() const { return words_[1]; }
    constexpr std::uint16_t w2() const { return words_[2]; }
    constexpr std::uint64_t bits() const {
        if constexpr (std::endian::native == std::endian::little) {
            if (!std::is_constant_evaluated()) {
                // Two loads instead of three.
                std::uint32_t low;
                std::uint16_t high;
                std::memcpy(&low, words_, 4);
                std::memcpy(&high, words_ + 2, 2);
                return std::uint64_t(low) | std::uint64_t(high) << 32;
            }
        }
        return std::uint64_t(words_[0]) | std::uint64_t(words_[1]) << 16 | std::uint64_t(words_[2]) << 32;
    }
    constexpr std::array<std::uint8_t, 6> bytes() const {
        return {std::uint8_t(words_[0]),      std::uint8_t(words_[0] >> 8), std::uint8_t(words_[1]),
                std::uint8_t(words_[1] >> 8), std::uint8_t(words_[2]),      std::uint8_t(words_[2] >> 8)};
    }

    // The exponent byte (byte 0).
    constexpr std::uint8_t exponent() const { return std::uint8_t(words_[0]); }
    // The same value with the exponent byte replaced: doubling or halving
    // without rounding. An exponent of 0 makes the value zero.
    constexpr Real6 WithExponent(std::uint8_t e) const {
        return FromWords(std::uint16_t((words_[0] & 0xFF00) | e), words_[1], words_[2]);
    }
    constexpr bool is_zero() const { return exponent() == 0; }
    // The sign bit; also set for a negative zero.
    constexpr bool is_negative() const { return (words_[2] & 0x8000) != 0; }

private:
    std::uint16_t words_[3] = {0, 0, 0};
};
static_assert(sizeof(Real6) == 6);
// The cores' word order is the type's.
static_assert(Real6::FromWords(0x04B6, 0xC9BF, 0x0E1B).bits() == detail::kPowerTable[4]);

enum class Ordering { Less, Equal, Greater };

// The operations. Add, Subtract, Multiply, Sqr and Divide end the program with
// error 205 on overflow, Divide with 200 for a zero divisor (also 0 / 0).

// Overflow policy of the public operations: the fatal error 205.
template <ErrorSource source>
struct RaiseOverflow {
    std::uint64_t operator()() const { FatalRuntimeError(RuntimeError::FloatOverflow, source); }
};

inline Real6 Add(Real6 a, Real6 b) {
    return Real6::FromBits(detail::AddBits(a.bits(), b.bits(), RaiseOverflow<ErrorSource::Add>()));
}

// a with its sign bit inverted, also for zero (giving a negative zero).
constexpr Real6 Negate(Real6 a) { return Real6::FromBits(a.bits() ^ detail::kSignBit); }
// a with its sign bit cleared.
constexpr Real6 Abs(Real6 a) { return Real6::FromBits(a.bits() & ~detail::kSignBit); }

inline Real6 Subtract(Real6 a, Real6 b) { return Add(a, Negate(b)); }

inline Real6 Multiply(Real6 a, Real6 b) {
    return Real6::FromBits(detail::MultiplyBits(a.bits(), b.bits(), RaiseOverflow<ErrorSource::Multiply>()));
}

inline Real6 Sqr(Real6 a) { return Multiply(a, a); }

inline Real6 Divide(Real6 a, Real6 b) {
    if (b.is_zero()) [[unlikely]]
        FatalRuntimeError(RuntimeError::DivisionByZero, ErrorSource::Divide);
    return Real6::FromBits(detail::DivideBits(a.bits(), b.bits(), RaiseOverflow<ErrorSource::Divide>()));
}

// Signs first (a negative zero is less than a zero), then the magnitudes; all
// values with exponent byte 0 have magnitude zero.
constexpr Ordering Compare(Real6 a, Real6 b) {
    const std::uint64_t ra = a.bits();
    const std::uint64_t rb = b.bits();
    if (detail::SignOf(ra) != detail::SignOf(rb))
        return detail::SignOf(ra) ? Ordering::Less : Ordering::Greater;
    auto magnitude = [](std::uint64_t r) -> std::uint64_t {
        const int exp = detail::ExponentOf(r);
        return exp == 0 ? 0 : std::uint64_t(exp) << 39 | (r >> 8 & 0x7F'FFFF'FFFF);
    };
    const std::uint64_t ma = magnitude(ra);
    const std::uint64_t mb = magnitude(rb);
    if (ma == mb)
        return Ordering::Equal;
    return (ma < mb) != (detail::SignOf(ra) != 0) ? Ordering::Less : Ordering::Greater;
}

// The exact Real6 of n.
constexpr Real6 FromLongInt(std::int32_t n) {
    if (n == 0)
        return Real6();
    const std::uint64_t sign = n < 0 ? detail::kSignBit : 0;
    std::uint32_t magnitude = n < 0 ? 0u - std::uint32_t(n) : std::uint32_t(n);
    const int shift = std::countl_zero(magnitude);
    magnitude <<= shift;
    return Real6::FromBits(sign | ((std::uint64_t(magnitude) << 16) & detail::kFractionMask) |
                           std::uint64_t(160 - shift));
}

// Fraction cut toward zero; error 207 when |a| >= 2^31 (also for -2^31).
std::int32_t Trunc(Real6 a);
// Nearest integer, halves away from zero; error 207 when out of range.
std::int32_t Round(Real6 a);

// a * 10, or nothing on overflow. Equals Multiply(a, 10) wherever that has a result.
constexpr std::optional<Real6> Times10(Real6 a) {
    const std::uint64_t z = detail::Times10Bits(a.bits(), detail::ReportOverflow());
    if (z == detail::kOverflow)
        return std::nullopt;
    return Real6::FromBits(z);
}

// a * 10^n for -38 <= n <= 38 (a product with, or a quotient by, the power of
// ten built from the power table and Times10); nothing when n is out of range
// or the product overflows.
constexpr std::optional<Real6> ScalePow10(Real6 a, int n) {
    const std::uint64_t z = detail::ScalePow10Bits(a.bits(), n);
    if (z == detail::kOverflow)
        return std::nullopt;
    return Real6::FromBits(z);
}

// The table entry 10^(4 * index) for index 0..9.
constexpr Real6 PowerTableEntry(int index) { return Real6::FromBits(detail::kPowerTable.at(std::size_t(index))); }

// Operators, so that formulas read as formulas. Each is exactly the operation
// named beside it; the comparisons are Compare (exact, no tolerance).
inline Real6 operator+(Real6 a, Real6 b) { return Add(a, b); }
inline Real6 operator-(Real6 a, Real6 b) { return Subtract(a, b); }
inline Real6 operator*(Real6 a, Real6 b) { return Multiply(a, b); }
inline Real6 operator/(Real6 a, Real6 b) { return Divide(a, b); }
constexpr Real6 operator-(Real6 a) { return Negate(a); }
inline Real6& operator+=(Real6& a, Real6 b) { return a = Add(a, b); }
inline Real6& operator-=(Real6& a, Real6 b) { return a = Subtract(a, b); }
inline Real6& operator*=(Real6& a, Real6 b) { return a = Multiply(a, b); }
inline Real6& operator/=(Real6& a, Real6 b) { return a = Divide(a, b); }

constexpr bool operator==(Real6 a, Real6 b) { return Compare(a, b) == Ordering::Equal; }
constexpr std::weak_ordering operator<=>(Real6 a, Real6 b) {
    switch (Compare(a, b)) {
    case Ordering::Less: return std::weak_ordering::less;
    case Ordering::Equal: return std::weak_ordering::equivalent;
    case Ordering::Greater: break;
    }
    return std::weak_ordering::greater;
}

// The same six bytes (not Compare: a negative zero is not Same as a zero).
constexpr bool Same(Real6 a, Real6 b) { return a.bits() == b.bits(); }

} // namespace mathcore
