// The fatal error exit and its message.
#include "mathcore/fatal.h"

#include <cstddef>

namespace mathcore {

namespace {

// Formats the whole message into a fixed buffer while the exception is constructed, so what() only
// returns a pointer and cannot fail; FatalRuntimeError throws the finished object and
// RuntimeErrorMessage copies its text.
void PutHex4(char* out, std::uint16_t value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (int i = 3; i >= 0; --i) {
        out[i] = kHex[value & 0xF];
        value = std::uint16_t(value >> 4);
    }
}

} // namespace

FatalError::FatalError(int code, std::uint16_t source, std::uint16_t place)
    : code_(code), source_(source), place_(place) {
    // "Runtime error NNN at XXXX:XXXX."
    constexpr char kText[] = "Runtime error 000 at 0000:0000.";
    static_assert(sizeof(kText) <= sizeof(message_));
    for (std::size_t i = 0; i < sizeof(kText); ++i)
        message_[i] = kText[i];
    // A negative code is shown as 000 and one above 999 by its last three digits, 1205 as 205,
    // while code() still returns the value unchanged.
    const int digits = code < 0 ? 0 : code % 1000;
    message_[14] = char('0' + digits / 100);
    message_[15] = char('0' + digits / 10 % 10);
    message_[16] = char('0' + digits % 10);
    PutHex4(message_ + 21, source);
    PutHex4(message_ + 26, place);
}

void FatalRuntimeError(int code, ErrorSource source, std::uint16_t place) {
    throw FatalError(code, std::uint16_t(source), place);
}

std::string RuntimeErrorMessage(const FatalError& error) { return error.what(); }

} // namespace mathcore
