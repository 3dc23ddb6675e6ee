// The out-of-line parts of Real6: the conversions to 32-bit integers.
#include "mathcore/real6.h"

#include "mathcore/fatal.h"
#include "mathcore/real6core.h"

namespace mathcore {

namespace {

enum class Rounding { TowardZero, HalfAwayFromZero };

// |a| as an integer for a whose exponent byte is at most 159 (|a| < 2^31); the
// caller raises 207 above that. Rounding up may reach 2^31, which the caller
// rejects too.
std::uint32_t IntegerMagnitude(Real6 a, Rounding rounding) {
    const int exp = a.exponent();
    if (exp < 128)
        return 0;
    const int shift = 160 - exp;                                  // 1..32
    const std::uint64_t top = detail::MantissaOf(a.bits()) >> 16; // hidden bit as bit 31
    std::uint64_t magnitude = top >> shift;
    if (rounding == Rounding::HalfAwayFromZero)
        magnitude += (top >> (shift - 1)) & 1;
    return std::uint32_t(magnitude);
}

std::int32_t ToLongInt(Real6 a, Rounding rounding, ErrorSource source) {
    if (a.exponent() > 159)
        FatalRuntimeError(RuntimeError::InvalidFloatOperation, source);
    const std::uint32_t magnitude = IntegerMagnitude(a, rounding);
    if (magnitude >= 0x8000'0000u)
        FatalRuntimeError(RuntimeError::InvalidFloatOperation, source);
    const std::int32_t value = std::int32_t(magnitude);
    return a.is_negative() ? -value : value;
}

} // namespace

std::int32_t Trunc(Real6 a) { return ToLongInt(a, Rounding::TowardZero, ErrorSource::Trunc); }

std::int32_t Round(Real6 a) { return ToLongInt(a, Rounding::HalfAwayFromZero, ErrorSource::Round); }

} // namespace mathcore
