// The fatal errors of the arithmetic and of the programs: FatalRuntimeError
// ends the program by throwing FatalError; the program runner writes
// RuntimeErrorMessage and exits with the code. The message names the place
// that raised the error in its two hexadecimal fields:
//   first field   the operation (ErrorSource below; 0000 for a program's own call)
//   second field  the place within that operation, 0000 for its first (mostly
//                 only) one; Exp uses 0001 for its final scaling.
// The codes are those of RuntimeError below.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace mathcore {

// The codes of the runtime errors: the arithmetic raises the three of the
// floating-point operations, ReadReal leaves InvalidNumericFormat pending as
// its I/O code (programs raise it when they check that code).
namespace RuntimeError {
inline constexpr int InvalidNumericFormat = 106;
inline constexpr int DivisionByZero = 200;
inline constexpr int FloatOverflow = 205;
inline constexpr int InvalidFloatOperation = 207;
} // namespace RuntimeError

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

[[noreturn]] void FatalRuntimeError(int code, ErrorSource source = ErrorSource::Program, std::uint16_t place = 0);

// "Runtime error NNN at XXXX:XXXX." without a line end.
std::string RuntimeErrorMessage(const FatalError& error);

} // namespace mathcore
