// The character source and text sink that the real number conversions read from
// and write to. The console of the platform layer implements both; tests use
// strings. The source also holds the program's one pending I/O error code.
#pragma once

#include <string_view>

namespace mathcore {

inline constexpr int kEndOfFile = 26; // the end-of-file character

class TextInput {
public:
    virtual ~TextInput() = default;
    // The next character (0..255) without consuming it. A console whose line
    // buffer is empty reads a new line first (with echo); a source that has
    // nothing more gives kEndOfFile.
    virtual int PeekChar() = 0;
    // Consumes the character PeekChar returned.
    virtual void SkipChar() = 0;
    // The pending I/O error code; 0 when none. While it is nonzero, reads and
    // writes of the program do nothing.
    int pending_io = 0;
};

class TextOutput {
public:
    virtual ~TextOutput() = default;
    // Appends CP437 text.
    virtual void Put(std::string_view text) = 0;
};

} // namespace mathcore
