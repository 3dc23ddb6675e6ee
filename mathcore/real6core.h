// The integer cores of the Real6 arithmetic (real6.h): addition,
// multiplication, division, the product with ten and the scaling by powers of
// ten, on bit patterns. A Real6 is its six bytes as the low 48 bits of a
// uint64_t (byte 0 lowest). Unpacked, a nonzero operand becomes a 48-bit
// working mantissa: bit 47 the hidden 1, bits 46..8 the fraction, bits 7..0 a
// guard byte. The fraction sits in bits 46..8 of the bit pattern too, so
// unpacking and packing are masks.
//
// Each core takes and gives bit patterns. What happens on overflow is the
// caller's choice, passed as `overflow`, a callable giving the result bits: the
// public operations raise the fatal error from it, the text conversions return
// kOverflow to report failure instead.
//
// The cores are written without data-dependent branches where the outcome is
// a coin toss for typical operands (signs, which operand is larger), since a
// mispredicted branch costs more than the whole operation.
//
// No host floating point.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace mathcore::detail {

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
constexpr std::uint64_t RoundPack(std::uint64_t sign, int exp, std::uint64_t sig, Overflow overflow) {
    sig += 0x80;
    exp += int(sig >> 48);
    if (unsigned(exp - 1) > 254u) [[unlikely]]
        return exp <= 0 ? 0 : overflow();
    return sign | (sig & kFractionMask) | std::uint64_t(exp);
}

template <typename Overflow>
constexpr std::uint64_t AddBits(std::uint64_t a, std::uint64_t b, Overflow overflow) {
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
constexpr std::uint64_t ShortProductShortfall(std::uint64_t short_sig, std::uint64_t other_sig) {
    return (((short_sig >> 32) & 0xFF) * ((other_sig >> 8) & 0xFF)) >> 8;
}

template <typename Overflow>
constexpr std::uint64_t MultiplyBits(std::uint64_t a, std::uint64_t b, Overflow overflow) {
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
constexpr std::uint64_t DivideBits(std::uint64_t a, std::uint64_t b, Overflow overflow) {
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
constexpr std::uint64_t Times10Bits(std::uint64_t a, Overflow overflow) {
    if (ExponentOf(a) == 0)
        return 0;
    const std::uint64_t sig_a = MantissaOf(a);
    const std::uint64_t sig = sig_a + (sig_a >> 2);
    const int carry = int(sig >> 48);
    return RoundPack(SignOf(a), ExponentOf(a) + carry + 3, sig >> carry, overflow);
}

// The bit pattern of the words w0, w1, w2 (w0 lowest).
constexpr std::uint64_t BitsOfWords(std::uint16_t w0, std::uint16_t w1, std::uint16_t w2) {
    return std::uint64_t(w0) | std::uint64_t(w1) << 16 | std::uint64_t(w2) << 32;
}

// 10^(4k) for k = 0..9, each the Real6 nearest to the exact power.
inline constexpr std::array<std::uint64_t, 10> kPowerTable = {
    BitsOfWords(0x0081, 0x0000, 0x0000), // 1
    BitsOfWords(0x008E, 0x0000, 0x1C40), // 1E4
    BitsOfWords(0x009B, 0x2000, 0x3EBC), // 1E8
    BitsOfWords(0x00A8, 0xA510, 0x68D4), // 1E12
    BitsOfWords(0x04B6, 0xC9BF, 0x0E1B), // 1E16
    BitsOfWords(0xACC3, 0xEBC5, 0x2D78), // 1E20
    BitsOfWords(0xCDD0, 0x1BCE, 0x53C2), // 1E24
    BitsOfWords(0xF9DE, 0x3978, 0x013F), // 1E28
    BitsOfWords(0x2BEB, 0xADA8, 0x1DC5), // 1E32
    BitsOfWords(0xC9F8, 0xCE7B, 0x4097), // 1E36
};

// The scale factors 10^k, k = 0..38: the table entry for 4 * (k div 4) times
// ten, (k mod 4) times, precomputed with the same Times10.
constexpr std::array<std::uint64_t, 39> MakePowersOfTen() {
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
constexpr std::uint64_t ScalePow10Bits(std::uint64_t a, int n) {
    if (n < -38 || n > 38)
        return kOverflow;
    if (n >= 0)
        return MultiplyBits(a, kPowersOfTen[std::size_t(n)], ReportOverflow());
    return DivideBits(a, kPowersOfTen[std::size_t(-n)], ReportOverflow());
}

} // namespace mathcore::detail
