// Conversions between Real6 and text: the digits a program prints and the
// numbers it reads. Every digit is derived from the Real6 bits with the
// operations of real6.h (scaling by the power table, then an exact fixed-point
// expansion), so the printed digits include the error of that scaling.
//
// The pending I/O code: ReadReal and ReadLine do nothing while
// input.pending_io is nonzero. WriteReal does not know the code (a TextOutput
// has none); the console, which is both the input and the output of a program,
// drops writes itself while its code is set.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "mathcore/real6.h"
#include "mathcore/textio.h"

namespace mathcore {

// The first twelve decimal digits of |x| and its decimal exponent: the value
// d0.d1d2...d11 * 10^exponent. For a nonzero value d0 is not '0'; zero gives
// twelve '0' and exponent 0.
struct RealDigitString {
    std::array<char, 12> digits;
    int exponent;
};
RealDigitString RealDigits(Real6 x);

// The text of x with `decimals` digits after the point (decimals >= 0) or in
// exponent notation with -decimals significant digits (decimals < 0); decimals
// is clamped to -11..11. Rounding is half up on the twelve-digit expansion; a
// negative value keeps its '-' even when it rounds to zero.
std::string FormatReal(Real6 x, int decimals);

// The longest text FormatReal can give.
inline constexpr std::size_t kMaxRealText = 64;

// Appends x right-aligned in a field of `width` characters (longer texts are
// not cut). decimals < 0 (the default) means exponent notation with
// width - 6 significant digits, at least 2: width 17 gives " d.ddddddddddE+dd".
void WriteReal(TextOutput& output, Real6 x, int width, int decimals = -1);
// The same text as a string.
std::string WriteReal(Real6 x, int width, int decimals = -1);

// The text of WriteReal stored into a string of at most `capacity` characters:
// the number text is cut to the capacity, then padded on the left to
// min(width, capacity).
std::string StrReal(Real6 x, int width, int decimals, int capacity);

enum class ParseStatus { Ok, Failed };

struct ParseResult {
    ParseStatus status;
    Real6 value; // zero when the parse failed
    // Characters after the last one accepted; for a failed parse, the
    // characters from the place where it stopped.
    std::size_t unconsumed;
    bool ok() const { return status == ParseStatus::Ok; }
};

// Reads a number from the start of text: an optional '+', '-' or blank; digits
// with an optional '.' and fraction digits (at least a digit or the point); an
// optional exponent 'E'/'e', sign, then decimal digits or '$' and hexadecimal
// digits, -63..63. Fails on an empty text, a missing mantissa, an exponent cut
// off by the end of the text, an exponent out of range, or overflow. A zero
// result is always positive.
ParseResult ParseReal(std::string_view text);

// Reads one blank-delimited token and parses it. Blanks and control
// characters before it are skipped; the end-of-file character ends the
// reading and gives 0. A malformed token, or one longer than 64 characters,
// is consumed, sets input.pending_io to 106 and gives 0. Does nothing and
// gives 0 while an I/O error is pending.
Real6 ReadReal(TextInput& input);

// Skips the rest of the current line: up to and including the next carriage
// return, and a line feed right after it. Does nothing while an I/O error is
// pending.
void ReadLine(TextInput& input);

// The pending I/O code of input, which is reset to 0.
int IoResult(TextInput& input);

struct ValResult {
    Real6 value; // zero on error
    // 0 when the whole string is a number, else the 1-based index of the
    // character where the parse stopped (length + 1 at the end).
    std::size_t error_position;
};
// Converts a whole string after leading blanks.
ValResult ValReal(std::string_view text);

} // namespace mathcore
