// See reference.h. Bit 0 of a Bits array is the least significant.
#include "reference.h"

#include <array>

namespace reference {

namespace {

using mathcore::Real6;

// Wide enough for the 96-bit product of two 48-bit working mantissas and for a full 64-bit
// integer.
constexpr int kWidth = 100;
using Bits = std::array<int, kWidth>;

struct Unpacked {
    bool negative;
    int exp;
    Bits sig; // working mantissa: hidden bit at 47, guard byte 0..7
};

// Valid for nonzero values: the leading one is not stored and is set here unconditionally, so a
// zero would come out as a power of two. Stored bit i sits in byte 1 + i / 8; the loop stops at 39
// because the top bit of byte 5 is the sign.
Unpacked Decode(Real6 x) {
    Unpacked u{x.is_negative(), x.exponent(), {}};
    const auto bytes = x.bytes();
    for (int i = 0; i < 39; ++i) {
        const int byte = 1 + i / 8;
        u.sig[std::size_t(8 + i)] = (bytes[std::size_t(byte)] >> (i % 8)) & 1;
    }
    u.sig[47] = 1;
    return u;
}

// Drops the guard byte and the leading one. The exponent must already be within 1 to 255, since
// the cast would wrap it; Finish sees to that.
Real6 Encode(bool negative, int exp, const Bits& sig) {
    std::array<std::uint8_t, 6> bytes{};
    bytes[0] = std::uint8_t(exp);
    for (int i = 0; i < 39; ++i) {
        if (sig[std::size_t(8 + i)])
            bytes[std::size_t(1 + i / 8)] = std::uint8_t(bytes[std::size_t(1 + i / 8)] | 1 << (i % 8));
    }
    if (negative)
        bytes[5] = std::uint8_t(bytes[5] | 0x80);
    return Real6::FromBytes(bytes);
}

int Top(const Bits& b) {
    for (int i = kWidth - 1; i >= 0; --i) {
        if (b[std::size_t(i)])
            return i;
    }
    return -1;
}

// Bits moved below position 0 are lost without trace, so callers that align operands this way
// truncate them.
Bits ShiftRight(const Bits& b, int n) {
    Bits z{};
    for (int i = 0; i + n < kWidth; ++i)
        z[std::size_t(i)] = b[std::size_t(i + n)];
    return z;
}

Bits ShiftLeft(const Bits& b, int n) {
    Bits z{};
    for (int i = n; i < kWidth; ++i)
        z[std::size_t(i)] = b[std::size_t(i - n)];
    return z;
}

Bits Plus(const Bits& a, const Bits& b) {
    Bits z{};
    int carry = 0;
    for (int i = 0; i < kWidth; ++i) {
        const int t = a[std::size_t(i)] + b[std::size_t(i)] + carry;
        z[std::size_t(i)] = t & 1;
        carry = t >> 1;
    }
    return z;
}

// The caller guarantees a >= b.
Bits Minus(const Bits& a, const Bits& b) {
    Bits z{};
    int borrow = 0;
    for (int i = 0; i < kWidth; ++i) {
        int t = a[std::size_t(i)] - b[std::size_t(i)] - borrow;
        borrow = t < 0;
        // t ranges from -2 to 1, and its low bit is the right digit for negative values too: 0 - 1
        // - 1 is -2, which gives digit 0 and a borrow.
        z[std::size_t(i)] = t & 1;
    }
    return z;
}

int CompareBits(const Bits& a, const Bits& b) {
    for (int i = kWidth - 1; i >= 0; --i) {
        if (a[std::size_t(i)] != b[std::size_t(i)])
            return a[std::size_t(i)] - b[std::size_t(i)];
    }
    return 0;
}

Bits FromInteger(std::uint64_t v) {
    Bits z{};
    for (int i = 0; i < 64; ++i)
        z[std::size_t(i)] = int(v >> i & 1);
    return z;
}

// Reads count bits upward from position low; bit low becomes bit 0 of the result.
std::uint64_t ToInteger(const Bits& b, int low, int count) {
    std::uint64_t v = 0;
    for (int i = count - 1; i >= 0; --i)
        v = v << 1 | std::uint64_t(b[std::size_t(low + i)]);
    return v;
}

// Adds 0x80; a carry out of bit 47 gives 1.0 and one more in the exponent.
// Then the exponent decides: zero at 0 or below, overflow above 255.
std::optional<Real6> Finish(bool negative, int exp, Bits sig) {
    // 0x80 is half a unit in the last kept place, bit 8. The range checks have to come after it,
    // because the carry can lift exponent 0 to 1 or 255 to 256.
    sig = Plus(sig, FromInteger(0x80));
    if (sig[48]) {
        sig = ShiftRight(sig, 1);
        ++exp;
    }
    if (exp <= 0)
        return Real6();
    if (exp >= 256)
        return std::nullopt;
    return Encode(negative, exp, sig);
}

} // namespace

std::optional<Real6> Add(Real6 a, Real6 b) {
    if (b.exponent() == 0)
        return a;
    if (a.exponent() == 0)
        return b;
    Unpacked small = Decode(a);
    Unpacked large = Decode(b);
    if (small.exp > large.exp)
        std::swap(small, large);
    const int d = large.exp - small.exp;
    // At a distance of 40 the smaller operand's leading one would land on bit 7, exactly half a
    // last place, and could still change the rounding. The larger operand is returned untouched
    // instead.
    if (d >= 40)
        return a.exponent() > b.exponent() ? a : b;
    small.sig = ShiftRight(small.sig, d);
    int exp = large.exp;
    if (small.negative == large.negative) {
        Bits sum = Plus(small.sig, large.sig);
        if (sum[48]) {
            sum = ShiftRight(sum, 1);
            ++exp;
        }
        return Finish(large.negative, exp, sum);
    }
    // The swap orders exponents, not mantissas. With equal exponents "small" may be the larger: in
    // 1.5 + (-1) it is 1.5, and the result must take its sign.
    const int order = CompareBits(small.sig, large.sig);
    if (order == 0)
        return Real6();
    Bits diff = order > 0 ? Minus(small.sig, large.sig) : Minus(large.sig, small.sig);
    const bool negative = order > 0 ? small.negative : large.negative;
    // The difference is nonzero here, so the loop ends. Reaching exponent 0 gives zero at once,
    // before any rounding carry could raise it again.
    while (!diff[47]) {
        diff = ShiftLeft(diff, 1);
        if (--exp == 0)
            return Real6();
    }
    return Finish(negative, exp, diff);
}

std::optional<Real6> Multiply(Real6 a, Real6 b) {
    if (a.is_zero() || b.is_zero())
        return Real6();
    const Unpacked ua = Decode(a);
    const Unpacked ub = Decode(b);
    int exp = ua.exp + ub.exp;
    // An operand is short when its lower 24 mantissa bits are zero, so that its upper 16 bits hold
    // all of it, as with small integers.
    const bool short_a = ToInteger(ua.sig, 8, 24) == 0;
    const bool short_b = ToInteger(ub.sig, 8, 24) == 0;
    Bits r{};
    if (short_a || short_b) {
        const Bits& shorter = short_a ? ua.sig : ub.sig;
        const Bits& other = short_a ? ub.sig : ua.sig;
        const std::uint64_t p = ToInteger(shorter, 32, 16);
        const std::uint64_t t = ToInteger(other, 32, 16);
        const std::uint64_t s = ToInteger(other, 16, 16);
        const std::uint64_t c = ToInteger(other, 8, 8);
        // The exact last term would be p * c / 256. Dividing p first loses its low byte, up to 254
        // guard units, so this branch can differ from the full product below and must keep this
        // form.
        r = FromInteger(p * t * 65536 + p * s + (p / 256) * c);
    } else {
        Bits product{};
        for (int i = 0; i < 48; ++i) {
            if (ub.sig[std::size_t(i)])
                product = Plus(product, ShiftLeft(ua.sig, i));
        }
        r = ShiftRight(product, 48);
    }
    // The product of two normalized mantissas has its top bit at 47 or 46, so one shift is enough.
    // For 1 * 1 it is at 46, and 258 - 1 - 128 gives 129, the exponent of 1.
    if (Top(r) < 47) {
        r = ShiftLeft(r, 1);
        --exp;
    }
    return Finish(ua.negative != ub.negative, exp - 128, r);
}

std::optional<Real6> Divide(Real6 a, Real6 b) {
    if (a.is_zero())
        return Real6();
    const Unpacked ua = Decode(a);
    const Unpacked ub = Decode(b);
    int exp = ua.exp - ub.exp;
    const Bits divisor = ShiftRight(ub.sig, 8);
    Bits rest = ShiftRight(ua.sig, 8);
    Bits q{};
    // The first step yields the integer bit and the others 41 fraction bits; the remaining rest is
    // dropped. Shifted by 6, the integer bit reaches position 47. It is 0 when a's mantissa is the
    // smaller, as in 1 / 3, and then one shift normalizes.
    for (int i = 0; i < 42; ++i) {
        q = ShiftLeft(q, 1);
        if (CompareBits(rest, divisor) >= 0) {
            rest = Minus(rest, divisor);
            q[0] = 1;
        }
        rest = ShiftLeft(rest, 1);
    }
    Bits r = ShiftLeft(q, 6);
    if (!r[47]) {
        r = ShiftLeft(r, 1);
        --exp;
    }
    return Finish(ua.negative != ub.negative, exp + 129, r);
}

std::uint64_t RoundMagnitude(Real6 a) {
    // |a| = m * 2^(e - 168) with the 40-bit mantissa m.
    const Unpacked u = Decode(a);
    const std::uint64_t m = ToInteger(u.sig, 8, 40);
    const int cut = 168 - u.exp;
    // Adding half before the shift rounds halves up in magnitude: 2.5 has exponent 130, cut is 38,
    // and the result is 3. The shifts are defined for exponents 105 to 167, which the caller has
    // to ensure.
    return (m + (std::uint64_t(1) << (cut - 1))) >> cut;
}

std::uint64_t TruncMagnitude(Real6 a) {
    const Unpacked u = Decode(a);
    // The fraction bits are shifted out, so 2.75 gives 2. Exponents must lie within 105 to 168 for
    // the shift count to be valid.
    return ToInteger(u.sig, 8, 40) >> (168 - u.exp);
}

} // namespace reference
