// The out-of-line parts of Real6: the fatal error exit and its message, and the
// conversions to 32-bit integers.
#include "mathcore/real6.h"

namespace mathcore {

namespace {

void PutHex4(char* out, std::uint16_t value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (int i = 3; i >= 0; --i) {
        out[i] = kHex[value & 0xF];
        value = std::uint16_t(value >> 4);
    }
}

enum class Rounding { TowardZero, HalfAwayFromZero };

// |a| as an integer for a whose exponent byte is at most 159 (|a| < 2^31); the
// caller raises 207 above that. Rounding up may reach 2^31, which the caller
// rejects too.
std::uint32_t IntegerMagnitude(Real6 a, Rounding rounding)
{
    const int exp = a.exponent();
    if (exp < 128)
        return 0;
    const int shift = 160 - exp; // 1..32
    const std::uint64_t top = detail::MantissaOf(a.bits()) >> 16; // hidden bit as bit 31
    std::uint64_t magnitude = top >> shift;
    if (rounding == Rounding::HalfAwayFromZero)
        magnitude += (top >> (shift - 1)) & 1;
    return std::uint32_t(magnitude);
}

std::int32_t ToLongInt(Real6 a, Rounding rounding, ErrorSource source)
{
    if (a.exponent() > 159)
        FatalRuntimeError(207, source);
    const std::uint32_t magnitude = IntegerMagnitude(a, rounding);
    if (magnitude >= 0x8000'0000u)
        FatalRuntimeError(207, source);
    const std::int32_t value = std::int32_t(magnitude);
    return a.is_negative() ? -value : value;
}

} // namespace

FatalError::FatalError(int code, std::uint16_t source, std::uint16_t place)
    : code_(code), source_(source), place_(place)
{
    // "Runtime error NNN at XXXX:XXXX."
    constexpr char kText[] = "Runtime error 000 at 0000:0000.";
    static_assert(sizeof(kText) <= sizeof(message_));
    for (std::size_t i = 0; i < sizeof(kText); ++i)
        message_[i] = kText[i];
    const int digits = code < 0 ? 0 : code % 1000;
    message_[14] = char('0' + digits / 100);
    message_[15] = char('0' + digits / 10 % 10);
    message_[16] = char('0' + digits % 10);
    PutHex4(message_ + 21, source);
    PutHex4(message_ + 26, place);
}

void FatalRuntimeError(int code, ErrorSource source, std::uint16_t place)
{
    throw FatalError(code, std::uint16_t(source), place);
}

std::string RuntimeErrorMessage(const FatalError& error) { return error.what(); }

std::int32_t Trunc(Real6 a) { return ToLongInt(a, Rounding::TowardZero, ErrorSource::Trunc); }

std::int32_t Round(Real6 a) { return ToLongInt(a, Rounding::HalfAwayFromZero, ErrorSource::Round); }

} // namespace mathcore
