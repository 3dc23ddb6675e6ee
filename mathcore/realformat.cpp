// Real6 to text: the twelve-digit expansion and the fixed and exponent
// notations built on it.
#include <algorithm>

#include "mathcore/real6core.h"
#include "mathcore/realtext.h"

namespace mathcore {

namespace {

constexpr std::uint64_t kFixedOne = std::uint64_t(1) << 44;

// Decimals for a width when none are given: width - 6 significant digits in
// exponent notation, at least 2.
int DefaultDecimals(int width, int decimals) {
    if (decimals >= 0)
        return decimals;
    return width > 8 ? 6 - width : -2;
}

// Hands out the digits of a rounded digit string from the left; once the kept
// digits are used up, every further digit is '0'.
class DigitReader {
public:
    DigitReader(const RealDigitString& digits, int kept) : digits_(digits), kept_(kept) {}
    char Next() { return next_ < kept_ ? digits_.digits[std::size_t(next_++)] : '0'; }

private:
    const RealDigitString& digits_;
    int kept_;
    int next_ = 0;
};

// Writes the text of FormatReal into out, which holds kMaxRealText characters,
// and returns its length.
std::size_t FormatRealInto(char* out, Real6 x, int decimals) {
    const int d = std::clamp(decimals, -11, 11);
    RealDigitString digits = RealDigits(x);
    int& exp10 = digits.exponent;

    // Round half up at position p of the twelve-digit expansion.
    int kept = 0;
    const int position = d >= 0 ? d + exp10 + 1 : -d;
    if (position >= 0) {
        const int p = std::min(position, 11);
        kept = p;
        if (digits.digits[std::size_t(p)] >= '5') {
            int i = p - 1;
            while (i >= 0 && digits.digits[std::size_t(i)] == '9')
                --i;
            if (i >= 0) {
                ++digits.digits[std::size_t(i)];
                kept = i + 1;
            } else {
                digits.digits[0] = '1';
                kept = 1;
                ++exp10;
            }
        }
    }

    DigitReader reader(digits, kept);
    char* z = out;
    if (d >= 0) {
        if (x.is_negative())
            *z++ = '-';
        if (exp10 < 0) {
            *z++ = '0';
        } else {
            for (int i = 0; i <= exp10; ++i)
                *z++ = reader.Next();
        }
        if (d > 0) {
            *z++ = '.';
            int written = 0;
            if (exp10 < 0) {
                for (; written < std::min(-exp10 - 1, d); ++written)
                    *z++ = '0';
            }
            for (; written < d; ++written)
                *z++ = reader.Next();
        }
    } else {
        *z++ = x.is_negative() ? '-' : ' ';
        *z++ = reader.Next();
        if (d != -1) {
            *z++ = '.';
            for (int i = 1; i < -d; ++i)
                *z++ = reader.Next();
        }
        *z++ = 'E';
        *z++ = exp10 < 0 ? '-' : '+';
        const int magnitude = exp10 < 0 ? -exp10 : exp10;
        *z++ = char('0' + magnitude / 10);
        *z++ = char('0' + magnitude % 10);
    }
    return std::size_t(z - out);
}

} // namespace

RealDigitString RealDigits(Real6 x) {
    RealDigitString result;
    if (x.is_zero()) {
        result.digits.fill('0');
        result.exponent = 0;
        return result;
    }
    const std::uint64_t a = x.bits() & ~detail::kSignBit;
    const int k = detail::ExponentOf(a) - 128;
    // 77/256 is a little below log10(2); the scaled value is brought into
    // [1, 10) by one more step of ten when it falls short.
    int exp10 = (77 * k + 5) >> 8;
    if (exp10 == -39)
        exp10 = -38;
    std::uint64_t y = detail::ScalePow10Bits(a, -exp10);
    if (detail::ExponentOf(y) < 129) {
        y = detail::Times10Bits(y, detail::ReportOverflow());
        --exp10;
    }
    // Fixed point with four integer bits: 1 <= y < 10 has exponent byte 129..132.
    const int shift = std::clamp(132 - detail::ExponentOf(y), 0, 3);
    std::uint64_t f = detail::MantissaOf(y) >> shift;
    for (char& digit : result.digits) {
        digit = char('0' + (f >> 44));
        f = (f & (kFixedOne - 1)) * 10;
    }
    result.exponent = exp10;
    return result;
}

std::string FormatReal(Real6 x, int decimals) {
    char text[kMaxRealText];
    return std::string(text, FormatRealInto(text, x, decimals));
}

void WriteReal(TextOutput& output, Real6 x, int width, int decimals) {
    static constexpr std::string_view kBlanks = "                                ";
    char text[kMaxRealText];
    const std::size_t length = FormatRealInto(text, x, DefaultDecimals(width, decimals));
    for (long pad = long(width) - long(length); pad > 0; pad -= long(kBlanks.size()))
        output.Put(kBlanks.substr(0, std::size_t(std::min<long>(pad, long(kBlanks.size())))));
    output.Put(std::string_view(text, length));
}

std::string WriteReal(Real6 x, int width, int decimals) {
    char text[kMaxRealText];
    const std::size_t length = FormatRealInto(text, x, DefaultDecimals(width, decimals));
    std::string result;
    if (width > 0 && std::size_t(width) > length)
        result.assign(std::size_t(width) - length, ' ');
    result.append(text, length);
    return result;
}

std::string StrReal(Real6 x, int width, int decimals, int capacity) {
    char text[kMaxRealText];
    const std::size_t cap = std::size_t(std::max(capacity, 0));
    const std::size_t length = std::min(FormatRealInto(text, x, DefaultDecimals(width, decimals)), cap);
    const std::size_t field = std::size_t(std::clamp(width, 0, int(cap)));
    std::string result;
    if (field > length)
        result.assign(field - length, ' ');
    result.append(text, length);
    return result;
}

} // namespace mathcore
