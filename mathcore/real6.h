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
// The operations work on the six bytes as the low 48 bits of a uint64_t (byte 0
// lowest). Unpacked, a nonzero operand becomes a 48-bit working mantissa: bit 47
// the hidden 1, bits 46..8 the fraction, bits 7..0 a guard byte. The fraction
// sits in bits 46..8 of the bit pattern too, so unpacking and packing are masks.
//
// No host floating point is used anywhere in this library.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <compare>
#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace mathcore {

class Real6 {
public:
    // Zero: six zero bytes.
    constexpr Real6() = default;

    static constexpr Real6 FromWords(std::uint16_t w0, std::uint16_t w1, std::uint16_t w2)
    {
        Real6 z;
        z.words_[0] = w0;
        z.words_[1] = w1;
        z.words_[2] = w2;
        return z;
    }
    // The six bytes as the low 48 bits, byte 0 lowest; higher bits are ignored.
    static constexpr Real6 FromBits(std::uint64_t bits)
    {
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
    static constexpr Real6 FromBytes(const std::array<std::uint8_t, 6>& b)
    {
        return FromWords(std::uint16_t(b[0] | b[1] << 8), std::uint16_t(b[2] | b[3] << 8),
                         std::uint16_t(b[4] | b[5] << 8));
    }

    constexpr std::uint16_t w0() const { return words_[0]; }
    constexpr std::uint16_t w1() const { return words_[1]; }
    constexpr std::uint16_t w2() const { return words_[2]; }
    constexpr std::uint64_t bits() const
    {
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
    constexpr std::array<std::uint8_t, 6> bytes() const
    {
        return {std::uint8_t(words_[0]), std::uint8_t(words_[0] >> 8), std::uint8_t(words_[1]),
                std::uint8_t(words_[1] >> 8), std::uint8_t(words_[2]), std::uint8_t(words_[2] >> 8)};
    }

    // The exponent byte (byte 0).
    constexpr std::uint8_t exponent() const { return std::uint8_t(words_[0]); }
    // The same value with the exponent byte replaced: doubling or halving
    // without rounding. An exponent of 0 makes the value zero.
    constexpr Real6 WithExponent(std::uint8_t e) const
    {
        return FromWords(std::uint16_t((words_[0] & 0xFF00) | e), words_[1], words_[2]);
    }
    constexpr bool is_zero() const { return exponent() == 0; }
    // The sign bit; also set for a negative zero.
    constexpr bool is_negative() const { return (words_[2] & 0x8000) != 0; }

private:
    std::uint16_t words_[3] = {0, 0, 0};
};
static_assert(sizeof(Real6) == 6);

enum class Ordering { Less, Equal, Greater };

// ---------------------------------------------------------------------------
// Fatal errors.
//
// FatalRuntimeError ends the program by throwing FatalError; the program runner
// writes RuntimeErrorMessage and exits with the code. The message names the
// place that raised the error in its two hexadecimal fields:
//   first field   the operation (ErrorSource below; 0000 for a program's own call)
//   second field  the place within that operation, 0000 for its first (mostly
//                 only) one; Exp uses 0001 for its final scaling.
// Codes: 200 division by zero, 205 floating-point overflow, 207 invalid
// floating-point operation, 106 malformed number (raised by programs).

enum class ErrorSource : std::uint16_t {
    Program = 0x0000,
    Add = 0x0001,
    Multiply = 0x0002,
    Divide = 0x0003,
    Trunc = 0x0004,
    Round = 0x0005,
    Sqrt = 0x0011,
    Ln = 0x0012,
    Exp = 0x0013,
};

class FatalError : public std::exception {
public:
    // code is 0..999; the message shows it as three digits.
    FatalError(int code, std::uint16_t source, std::uint16_t place);
    int code() const { return code_; }
    std::uint16_t source() const { return source_; }
    std::uint16_t place() const { return place_; }
    // The message of RuntimeErrorMessage.
    const char* what() const noexcept override { return message_; }

private:
    int code_;
    std::uint16_t source_;
    std::uint16_t place_;
    char message_[40];
};

[[noreturn]] void FatalRuntimeError(int code, ErrorSource source = ErrorSource::Program,
                                    std::uint16_t place = 0);

// "Runtime error NNN at XXXX:XXXX." without a line end.
std::string RuntimeErrorMessage(const FatalError& error);

// ---------------------------------------------------------------------------
// The integer cores. Each takes and gives bit patterns (the low 48 bits). What
// happens on overflow is the caller's choice, passed as `overflow`, a callable
// giving the result bits: the public operations raise the fatal error from it,
// the text conversions return kOverflow to report failure instead.
//
// The cores are written without data-dependent branches where the outcome is
// a coin toss for typical operands (signs, which operand is larger), since a
// mispredicted branch costs more than the whole operation.
namespace detail {

inline constexpr std::uint64_t kSignBit = std::uint64_t(1) << 47;
inline constexpr std::uint64_t kHiddenBit = std::uint64_t(1) << 47;
inline constexpr std::uint64_t kFractionMask = 0x7FFF'FFFF'FF00;
inline constexpr std::uint64_t kOverflow = ~std::uint64_t(0); // never a 48-bit pattern

constexpr int ExponentOf(std::uint64_t bits) { return int(bits & 0xFF); }
constexpr std::uint64_t SignOf(std::uint64_t bits) { return bits & kSignBit; }
// The working mantissa of a nonzero operand (guard byte 0).
constexpr std::uint64_t MantissaOf(std::uint64_t bits) { return (bits & kFractionMask) | kHiddenBit; }

// Overflow policy of the text conversions: report it as kOverflow.
struct ReportOverflow {
    constexpr std::uint64_t operator()() const { return kOverflow; }
};

// Rounds sig at the guard byte (adding 0x80; a carry out of bit 47 leaves
// exactly 1.0 and raises exp) and packs it. The caller guarantees bit 47 of
// sig is set and sig < 2^48. exp is the biased exponent before rounding; the
// result is zero when it ends at 0 or below, overflow() when above 255.
template <typename Overflow>
constexpr std::uint64_t RoundPack(std::uint64_t sign, int exp, std::uint64_t sig, Overflow overflow)
{
    sig += 0x80;
    exp += int(sig >> 48);
    if (unsigned(exp - 1) > 254u) [[unlikely]]
        return exp <= 0 ? 0 : overflow();
    return sign | (sig & kFractionMask) | std::uint64_t(exp);
}

template <typename Overflow>
constexpr std::uint64_t AddBits(std::uint64_t a, std::uint64_t b, Overflow overflow)
{
    const int exp_a = ExponentOf(a);
    const int exp_b = ExponentOf(b);
    const int d = exp_b - exp_a;
    if (exp_a == 0 || exp_b == 0 || d >= 40 || d <= -40) [[unlikely]]
        return exp_b == 0 ? a : exp_a == 0 ? b : d > 0 ? b : a;

    // The operand with the smaller exponent moves down d places; bits that
    // fall below the guard byte are lost: there is no sticky bit.
    const std::uint64_t sig_a = MantissaOf(a) >> std::max(d, 0);
    const std::uint64_t sig_b = MantissaOf(b) >> std::max(-d, 0);

    // The signed sum, with b's mantissa negated when the signs differ. Its
    // magnitude carries the sign of a when positive, of b when negative (for
    // a difference: of the operand with the larger magnitude).
    const std::uint64_t flip = 0 - ((a ^ b) >> 47 & 1);
    const std::int64_t sum = std::int64_t(sig_a + ((sig_b ^ flip) - flip));
    if (sum == 0)
        return 0;
    const std::uint64_t negative = std::uint64_t(sum >> 63);
    const std::uint64_t magnitude = (std::uint64_t(sum) ^ negative) - negative;

    // Normalise: a sum of 2^48 or more moves down one place (dropping its
    // lowest bit), a difference moves up until bit 47 is set. A difference
    // that would need an exponent below 1 is zero.
    const int shift = std::countl_zero(magnitude) - 16; // -1 .. 47
    const int exp = std::max(exp_a, exp_b) - shift;
    if (exp <= 0) [[unlikely]]
        return 0;
    const std::uint64_t sig = (magnitude << (shift + 1)) >> 1;
    return RoundPack(SignOf(negative ? b : a), exp, sig, overflow);
}

// A short operand has fraction bits 0..23 all zero: only its top word counts.
constexpr bool IsShort(std::uint64_t sig) { return (sig & 0xFFFF'FF00) == 0; }

// What the product with a short operand leaves out of the exact top half:
// the partial product of the low byte of the short operand's top word with the
// lowest fraction byte of the other operand.
constexpr std::uint64_t ShortProductShortfall(std::uint64_t short_sig, std::uint64_t other_sig)
{
    return (((short_sig >> 32) & 0xFF) * ((other_sig >> 8) & 0xFF)) >> 8;
}

template <typename Overflow>
constexpr std::uint64_t MultiplyBits(std::uint64_t a, std::uint64_t b, Overflow overflow)
{
    if (ExponentOf(a) == 0 || ExponentOf(b) == 0)
        return 0;
    const std::uint64_t sig_a = MantissaOf(a);
    const std::uint64_t sig_b = MantissaOf(b);
    std::uint64_t sig = std::uint64_t((static_cast<unsigned __int128>(sig_a) * sig_b) >> 48);
    if (IsShort(sig_a) || IsShort(sig_b)) [[unlikely]]
        sig -= IsShort(sig_a) ? ShortProductShortfall(sig_a, sig_b) : ShortProductShortfall(sig_b, sig_a);
    const int low = int(sig >> 47) ^ 1;
    return RoundPack(SignOf(a ^ b), ExponentOf(a) + ExponentOf(b) - 128 - low, sig << low, overflow);
}

// The caller guarantees that b is not zero.
template <typename Overflow>
constexpr std::uint64_t DivideBits(std::uint64_t a, std::uint64_t b, Overflow overflow)
{
    if (ExponentOf(a) == 0)
        return 0;
    // The 42-bit quotient of the 40-bit mantissas, as the bit-wise restoring
    // division produces it, placed so that its top bit is bit 47 or 46.
    const std::uint64_t m_a = MantissaOf(a) >> 8;
    const std::uint64_t m_b = MantissaOf(b) >> 8;
    const std::uint64_t sig = std::uint64_t((static_cast<unsigned __int128>(m_a) << 41) / m_b) << 6;
    const int low = int(sig >> 47) ^ 1;
    return RoundPack(SignOf(a ^ b), ExponentOf(a) - ExponentOf(b) + 129 - low, sig << low, overflow);
}

// a * 10 as a * 1.25 * 8; equals MultiplyBits(a, 10).
template <typename Overflow>
constexpr std::uint64_t Times10Bits(std::uint64_t a, Overflow overflow)
{
    if (ExponentOf(a) == 0)
        return 0;
    const std::uint64_t sig_a = MantissaOf(a);
    const std::uint64_t sig = sig_a + (sig_a >> 2);
    const int carry = int(sig >> 48);
    return RoundPack(SignOf(a), ExponentOf(a) + carry + 3, sig >> carry, overflow);
}

// 10^(4k) for k = 0..9, each the Real6 nearest to the exact power.
inline constexpr std::array<std::uint64_t, 10> kPowerTable = {
    Real6::FromWords(0x0081, 0x0000, 0x0000).bits(), // 1
    Real6::FromWords(0x008E, 0x0000, 0x1C40).bits(), // 1E4
    Real6::FromWords(0x009B, 0x2000, 0x3EBC).bits(), // 1E8
    Real6::FromWords(0x00A8, 0xA510, 0x68D4).bits(), // 1E12
    Real6::FromWords(0x04B6, 0xC9BF, 0x0E1B).bits(), // 1E16
    Real6::FromWords(0xACC3, 0xEBC5, 0x2D78).bits(), // 1E20
    Real6::FromWords(0xCDD0, 0x1BCE, 0x53C2).bits(), // 1E24
    Real6::FromWords(0xF9DE, 0x3978, 0x013F).bits(), // 1E28
    Real6::FromWords(0x2BEB, 0xADA8, 0x1DC5).bits(), // 1E32
    Real6::FromWords(0xC9F8, 0xCE7B, 0x4097).bits(), // 1E36
};

// The scale factors 10^k, k = 0..38: the table entry for 4 * (k div 4) times
// ten, (k mod 4) times, precomputed with the same Times10.
constexpr std::array<std::uint64_t, 39> MakePowersOfTen()
{
    std::array<std::uint64_t, 39> powers{};
    for (int k = 0; k <= 38; ++k) {
        std::uint64_t p = kPowerTable[std::size_t(k / 4)];
        for (int i = 0; i < k % 4; ++i)
            p = Times10Bits(p, ReportOverflow());
        powers[std::size_t(k)] = p;
    }
    return powers;
}
inline constexpr std::array<std::uint64_t, 39> kPowersOfTen = MakePowersOfTen();

// a * 10^n for -38 <= n <= 38, or kOverflow (also for n out of range).
constexpr std::uint64_t ScalePow10Bits(std::uint64_t a, int n)
{
    if (n < -38 || n > 38)
        return kOverflow;
    if (n >= 0)
        return MultiplyBits(a, kPowersOfTen[std::size_t(n)], ReportOverflow());
    return DivideBits(a, kPowersOfTen[std::size_t(-n)], ReportOverflow());
}

} // namespace detail

// ---------------------------------------------------------------------------
// The operations. Add, Subtract, Multiply, Sqr and Divide end the program with
// error 205 on overflow, Divide with 200 for a zero divisor (also 0 / 0).

// Overflow policy of the public operations: the fatal error 205.
template <ErrorSource source>
struct RaiseOverflow {
    std::uint64_t operator()() const { FatalRuntimeError(205, source); }
};

inline Real6 Add(Real6 a, Real6 b)
{
    return Real6::FromBits(detail::AddBits(a.bits(), b.bits(), RaiseOverflow<ErrorSource::Add>()));
}

// a with its sign bit inverted, also for zero (giving a negative zero).
constexpr Real6 Negate(Real6 a) { return Real6::FromBits(a.bits() ^ detail::kSignBit); }
// a with its sign bit cleared.
constexpr Real6 Abs(Real6 a) { return Real6::FromBits(a.bits() & ~detail::kSignBit); }

inline Real6 Subtract(Real6 a, Real6 b) { return Add(a, Negate(b)); }

inline Real6 Multiply(Real6 a, Real6 b)
{
    return Real6::FromBits(detail::MultiplyBits(a.bits(), b.bits(), RaiseOverflow<ErrorSource::Multiply>()));
}

inline Real6 Sqr(Real6 a) { return Multiply(a, a); }

inline Real6 Divide(Real6 a, Real6 b)
{
    if (b.is_zero()) [[unlikely]]
        FatalRuntimeError(200, ErrorSource::Divide);
    return Real6::FromBits(detail::DivideBits(a.bits(), b.bits(), RaiseOverflow<ErrorSource::Divide>()));
}

// Signs first (a negative zero is less than a zero), then the magnitudes; all
// values with exponent byte 0 have magnitude zero.
constexpr Ordering Compare(Real6 a, Real6 b)
{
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
constexpr Real6 FromLongInt(std::int32_t n)
{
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
constexpr std::optional<Real6> Times10(Real6 a)
{
    const std::uint64_t z = detail::Times10Bits(a.bits(), detail::ReportOverflow());
    if (z == detail::kOverflow)
        return std::nullopt;
    return Real6::FromBits(z);
}

// a * 10^n for -38 <= n <= 38 (a product with, or a quotient by, the power of
// ten built from the power table and Times10); nothing when n is out of range
// or the product overflows.
constexpr std::optional<Real6> ScalePow10(Real6 a, int n)
{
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
constexpr std::weak_ordering operator<=>(Real6 a, Real6 b)
{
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
