// Reading numbers token by token from a text input, and the pending I/O code
// that a malformed number leaves behind.
#include "mathcore/realtext.h"

namespace mathcore {

namespace {

constexpr std::size_t kTokenCapacity = 64;
constexpr int kCarriageReturn = 13;
constexpr int kLineFeed = 10;

// Blanks and control characters separate tokens; the end-of-file character
// (itself a control character) and a broken source's negative codes do not.
bool IsSeparator(int c) { return c >= 0 && c <= 32 && c != kEndOfFile; }

} // namespace

Real6 ReadReal(TextInput& input) {
    if (input.pending_io != 0)
        return Real6();
    int c = input.PeekChar();
    while (IsSeparator(c)) {
        input.SkipChar();
        c = input.PeekChar();
    }
    // A token longer than the buffer is consumed whole and rejected: parsing
    // only its first part could turn "1.000...0E5" into 1 without an error.
    char token[kTokenCapacity];
    std::size_t length = 0;
    bool overlong = false;
    while (c > 32) {
        if (length < kTokenCapacity)
            token[length++] = char(c);
        else
            overlong = true;
        input.SkipChar();
        c = input.PeekChar();
    }
    if (length == 0)
        return Real6();
    const ParseResult parsed = ParseReal(std::string_view(token, length));
    if (overlong || !parsed.ok() || parsed.unconsumed != 0) {
        input.pending_io = RuntimeError::InvalidNumericFormat;
        return Real6();
    }
    return parsed.value;
}

void ReadLine(TextInput& input) {
    if (input.pending_io != 0)
        return;
    for (int c = input.PeekChar(); c >= 0 && c != kEndOfFile; c = input.PeekChar()) {
        input.SkipChar();
        if (c == kCarriageReturn) {
            if (input.PeekChar() == kLineFeed)
                input.SkipChar();
            return;
        }
    }
}

int IoResult(TextInput& input) {
    const int code = input.pending_io;
    input.pending_io = 0;
    return code;
}

} // namespace mathcore
