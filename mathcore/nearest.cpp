// NearestReal6: decimal text to the nearest Real6 with exact big-integer
// arithmetic. The value is num / den with num and den integers; a 41-bit
// quotient floor(num * 2^s / den) supplies the 40-bit mantissa and the rounding
// bit, which alone decides a rounding with ties away from zero.
#include "mathcore/nearest.h"

#include "mathcore/real6core.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace mathcore {

namespace {

// Text passes through ParseDecimal into an integer and a power of ten. NearestReal6 moves that
// power into a numerator or denominator, picks a binary scaling, has ScaledQuotient divide, then
// rounds and packs the bits. BigUint holds the integers; its zero test, comparison and bit length
// rely on the top limb never being zero. The two limits bound the size of these integers and so
// the work of the division.
constexpr int kMaxDecimalExponent = 400;
constexpr int kMaxDigits = 400;

// Unsigned big integer, 32-bit limbs, least significant first, no leading zero limbs.
class BigUint {
public:
    explicit BigUint(std::uint32_t value = 0) {
        if (value != 0)
            limbs_.push_back(value);
    }

    // The 64-bit step cannot overflow, since (2^32-1)^2 + (2^32-1) is below 2^64. Zero has no
    // limbs, so the loop is skipped and a nonzero addend becomes the first limb.
    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t t = std::uint64_t(limb) * factor + carry;
            limb = std::uint32_t(t);
            carry = t >> 32;
        }
        if (carry != 0)
            limbs_.push_back(std::uint32_t(carry));
        Trim();
    }

    BigUint Shifted(int bits) const {
        BigUint z;
        if (limbs_.empty())
            return z;
        const std::size_t whole = std::size_t(bits) / 32;
        const int part = bits % 32;
        z.limbs_.assign(whole, 0);
        std::uint32_t carry = 0;
        for (std::uint32_t limb : limbs_) {
            // A whole-limb shift is handled apart because shifting a 32-bit limb by 32 is
            // undefined.
            z.limbs_.push_back(part == 0 ? limb : (limb << part) | carry);
            carry = part == 0 ? 0 : limb >> (32 - part);
        }
        if (carry != 0)
            z.limbs_.push_back(carry);
        return z;
    }

    int BitLength() const {
        if (limbs_.empty())
            return 0;
        std::uint32_t top = limbs_.back();
        int bits = int(limbs_.size() - 1) * 32;
        while (top != 0) {
            ++bits;
            top >>= 1;
        }
        return bits;
    }

    bool IsZero() const { return limbs_.empty(); }

    friend bool operator>=(const BigUint& a, const BigUint& b) {
        if (a.limbs_.size() != b.limbs_.size())
            return a.limbs_.size() > b.limbs_.size();
        for (std::size_t i = a.limbs_.size(); i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i])
                return a.limbs_[i] > b.limbs_[i];
        }
        return true;
    }

    // The caller guarantees *this >= b.
    void Subtract(const BigUint& b) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            // A negative t gets 2^32 added and borrows from the next limb: limbs {0, 1} minus {1}
            // give {0xFFFFFFFF, 0}, which Trim shortens to one limb.
            std::int64_t t = std::int64_t(limbs_[i]) - borrow - (i < b.limbs_.size() ? b.limbs_[i] : 0);
            borrow = t < 0;
            limbs_[i] = std::uint32_t(t + (borrow << 32));
        }
        Trim();
    }

private:
    void Trim() {
        while (!limbs_.empty() && limbs_.back() == 0)
            limbs_.pop_back();
    }
    std::vector<std::uint32_t> limbs_;
};

// floor(num * 2^s / den); the caller guarantees the quotient is below 2^43.
std::uint64_t ScaledQuotient(const BigUint& num, const BigUint& den, int s) {
    // A negative s enlarges the divisor instead of shifting num right, which would lose low bits.
    BigUint rest = s > 0 ? num.Shifted(s) : num;
    const BigUint divisor = s < 0 ? den.Shifted(-s) : den;
    std::uint64_t q = 0;
    for (int bit = 42; bit >= 0; --bit) {
        const BigUint part = divisor.Shifted(bit);
        if (rest >= part) {
            rest.Subtract(part);
            q |= std::uint64_t(1) << bit;
        }
    }
    return q;
}

// -12.5e3 is held as negative, digits 125 and exponent 2.
struct Decimal {
    bool negative = false;
    BigUint digits;
    int exponent = 0; // value = digits * 10^exponent
};

Decimal ParseDecimal(std::string_view text) {
    auto reject = [&] { throw std::invalid_argument("not a decimal number: " + std::string(text)); };
    Decimal d;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        d.negative = text[i++] == '-';
    int digit_count = 0;
    int significant = 0;
    auto digit = [&](char c) {
        ++digit_count;
        // Leading zeros do not use up the digit limit: 0.0012 has five digits but two significant
        // ones.
        if (significant > 0 || c != '0')
            ++significant;
        if (significant > kMaxDigits)
            reject();
        d.digits.MultiplyAdd(10, std::uint32_t(c - '0'));
    };
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        digit(text[i]);
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            digit(text[i]);
            --d.exponent;
        }
    }
    if (digit_count == 0 || d.exponent < -kMaxDigits - kMaxDecimalExponent)
        reject();
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negative = text[i++] == '-';
        int value = 0;
        int count = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++count) {
            value = value * 10 + (text[i] - '0');
            // Checking after each digit keeps value at 4009 or less, so a long exponent cannot
            // overflow the int.
            if (value > kMaxDecimalExponent)
                reject();
        }
        if (count == 0)
            reject();
        d.exponent += negative ? -value : value;
    }
    if (i != text.size())
        reject();
    return d;
}

} // namespace

Real6 NearestReal6(std::string_view decimal) {
    const Decimal d = ParseDecimal(decimal);
    if (d.digits.IsZero())
        return Real6();
    BigUint num = d.digits;
    BigUint den(1);
    // At most one of the two loops runs: exponent 2 multiplies num by 100, exponent -2 makes den
    // 100, and both stay exact integers.
    for (int i = 0; i < d.exponent; ++i)
        num.MultiplyAdd(10, 0);
    for (int i = 0; i > d.exponent; --i)
        den.MultiplyAdd(10, 0);

    // Choose s so that the quotient has exactly 41 bits.
    int s = 40 - (num.BitLength() - den.BitLength());
    std::uint64_t q = ScaledQuotient(num, den, s);
    // The bit lengths fix num / den only to within a factor of two either way, so the first
    // quotient has 40 or 41 bits and one more doubling is enough. For 0.2 = 2/10, s starts at 42,
    // q is about 0.8 * 2^40, and s becomes 43.
    if (q < (std::uint64_t(1) << 40)) {
        ++s;
        q = ScaledQuotient(num, den, s);
    }
    // value ~ q * 2^-s; the mantissa m = q / 2 rounded, value = m * 2^(e - 168).
    std::uint64_t m = (q + 1) >> 1;
    // From 2m * 2^-s = m * 2^(e - 168) follows e = 169 - s; the value 1 has s = 40, m = 2^39 and e
    // = 129.
    long exp = 169L - s;
    // Rounding up q = 2^41 - 1 gives 2^40, one bit too long; halving it is exact.
    if (m == (std::uint64_t(1) << 40)) {
        m >>= 1;
        ++exp;
    }
    if (exp > 255)
        throw std::out_of_range("beyond the largest Real6: " + std::string(decimal));
    if (exp < 0)
        return Real6();
    if (exp == 0) {
        // Between half the smallest positive value and the smallest: that is nearest.
        m = std::uint64_t(1) << 39;
        exp = 1;
    }
    const std::uint64_t sign = d.negative ? detail::kSignBit : 0;
    // The exponent, now 1 to 255, fits the low byte, and the mantissa starts at bit 8, so they
    // cannot overlap.
    return Real6::FromBits(sign | ((m << 8) & detail::kFractionMask) | std::uint64_t(exp));
}

} // namespace mathcore
