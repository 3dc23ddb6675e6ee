// Text to Real6: the number syntax shared by ReadReal and ValReal. The digits
// are accumulated as acc * 10 + digit in Real6 arithmetic and the decimal
// exponent is applied at the end through ScalePow10, so the result carries the
// rounding of those steps (it is not always the nearest Real6).
#include "mathcore/real6core.h"
#include "mathcore/realtext.h"

namespace mathcore {

namespace {

// Any exponent beyond this is out of range; accumulating stops growing here.
constexpr int kExponentCeiling = 1000;

constexpr std::array<std::uint64_t, 10> MakeDigitValues() {
    std::array<std::uint64_t, 10> values{};
    for (int d = 0; d < 10; ++d)
        values[std::size_t(d)] = FromLongInt(d).bits();
    return values;
}
constexpr std::array<std::uint64_t, 10> kDigitValues = MakeDigitValues();

constexpr std::uint64_t kExactLimit = std::uint64_t(1) << 40;

// The Real6 bits of an integer below 2^40, exactly.
std::uint64_t ExactReal(std::uint64_t n) {
    if (n == 0)
        return 0;
    const int shift = std::countl_zero(n) - 16; // bit 47 set after shifting
    return ((n << shift) & detail::kFractionMask) | std::uint64_t(176 - shift);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    ParseResult Run() {
        if (AtEnd())
            return Fail();
        const char lead = Peek();
        const bool negative = lead == '-';
        if (lead == '+' || lead == '-' || lead == ' ')
            ++next_;

        int integer_digits = 0;
        while (!AtEnd() && IsDigit(Peek())) {
            if (!Accumulate())
                return Fail();
            ++integer_digits;
        }
        long fraction_digits = 0;
        if (integer_digits == 0 && (AtEnd() || Peek() != '.'))
            return Fail();
        if (!AtEnd() && Peek() == '.') {
            ++next_;
            while (!AtEnd() && IsDigit(Peek())) {
                if (!Accumulate())
                    return Fail();
                ++fraction_digits;
            }
        }

        int exponent = 0;
        if (!AtEnd() && (Peek() == 'E' || Peek() == 'e')) {
            ++next_;
            if (!ReadExponent(exponent))
                return Fail();
        }

        // n may lie as far down as -74: the first 36 places are taken apart.
        acc_ = Value();
        long n = long(exponent) - fraction_digits;
        if (n < -36) {
            acc_ = detail::ScalePow10Bits(acc_, -36);
            n += 36;
        }
        if (n < -38 || n > 38)
            return Fail();
        acc_ = detail::ScalePow10Bits(acc_, int(n));
        if (acc_ == detail::kOverflow)
            return Fail();
        if (negative && detail::ExponentOf(acc_) != 0)
            acc_ |= detail::kSignBit;
        return ParseResult{ParseStatus::Ok, Real6::FromBits(acc_), text_.size() - next_};
    }

private:
    bool AtEnd() const { return next_ >= text_.size(); }
    char Peek() const { return text_[next_]; }

    ParseResult Fail() const { return ParseResult{ParseStatus::Failed, Real6(), text_.size() - next_}; }

    // acc = acc * 10 + the digit under the cursor, which is consumed. While
    // the value is an integer below 2^40, every such step is exact in Real6
    // arithmetic, so it is kept as an integer (much faster) and converted once.
    bool Accumulate() {
        const std::uint64_t digit = std::uint64_t(Peek() - '0');
        if (exact_) {
            const std::uint64_t next = integer_ * 10 + digit;
            if (next < kExactLimit) {
                integer_ = next;
                ++next_;
                return true;
            }
            exact_ = false;
            acc_ = ExactReal(integer_);
        }
        const std::uint64_t tenfold = detail::Times10Bits(acc_, detail::ReportOverflow());
        if (tenfold == detail::kOverflow)
            return false;
        const std::uint64_t sum = detail::AddBits(tenfold, kDigitValues[digit], detail::ReportOverflow());
        if (sum == detail::kOverflow)
            return false;
        acc_ = sum;
        ++next_;
        return true;
    }

    // After the 'E': sign, then decimal digits or '$' and hexadecimal digits.
    // Fails when the text ends after the 'E', the sign or the '$', or when the
    // exponent lies outside -63..63.
    bool ReadExponent(int& exponent) {
        if (AtEnd())
            return false;
        const bool negative = Peek() == '-';
        if (Peek() == '+' || Peek() == '-') {
            ++next_;
            if (AtEnd())
                return false;
        }
        int value = 0;
        if (Peek() == '$') {
            ++next_;
            if (AtEnd())
                return false;
            for (int digit; !AtEnd() && (digit = HexDigitValue(Peek())) >= 0; ++next_)
                value = std::min(value * 16 + digit, kExponentCeiling);
        } else {
            for (; !AtEnd() && IsDigit(Peek()); ++next_)
                value = std::min(value * 10 + (Peek() - '0'), kExponentCeiling);
        }
        if (value > 63)
            return false;
        exponent = negative ? -value : value;
        return true;
    }

    // The accumulated value as Real6 bits.
    std::uint64_t Value() const { return exact_ ? ExactReal(integer_) : acc_; }

    std::string_view text_;
    std::size_t next_ = 0;
    bool exact_ = true; // the value is still held in integer_
    std::uint64_t integer_ = 0;
    std::uint64_t acc_ = 0;
};

} // namespace

ParseResult ParseReal(std::string_view text) { return Parser(text).Run(); }

ValResult ValReal(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && text[start] == ' ')
        ++start;
    if (start == text.size())
        return ValResult{Real6(), text.size() + 1};
    const ParseResult parsed = ParseReal(text.substr(start));
    if (!parsed.ok() || parsed.unconsumed != 0)
        return ValResult{Real6(), text.size() - parsed.unconsumed + 1};
    return ValResult{parsed.value, 0};
}

} // namespace mathcore
