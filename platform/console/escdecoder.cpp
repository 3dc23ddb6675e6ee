// Terminal input decoding.
#include "platform/console/escdecoder.h"

#include "platform/console/cp437.h"
#include "platform/keys/keycodes.h"

#include <optional>

namespace platform {
namespace {

// The key of a CSI sequence "ESC [ params final".
std::optional<Key> CsiKey(std::string_view params, char final_byte) {
    switch (final_byte) {
    case 'A': return Key::Extended(scan::kUp);
    case 'B': return Key::Extended(scan::kDown);
    case 'C': return Key::Extended(scan::kRight);
    case 'D': return Key::Extended(scan::kLeft);
    case 'H': return Key::Extended(scan::kHome);
    case 'F': return Key::Extended(scan::kEnd);
    case 'P': return FunctionKey(1); // with modifiers, "ESC [ 1 ; 2 P"
    case 'Q': return FunctionKey(2);
    case 'R': return FunctionKey(3);
    case 'S': return FunctionKey(4);
    case '~': break;
    default: return std::nullopt;
    }
    // The first parameter names the key; a modifier after ';' is ignored.
    int n = 0;
    size_t i = 0;
    for (; i < params.size() && params[i] >= '0' && params[i] <= '9' && n < 1000; ++i)
        n = n * 10 + (params[i] - '0');
    if (i == 0)
        return std::nullopt;
    switch (n) {
    case 1:
    case 7: return Key::Extended(scan::kHome);
    case 2: return Key::Extended(scan::kIns);
    case 3: return Key::Extended(scan::kDel);
    case 4:
    case 8: return Key::Extended(scan::kEnd);
    case 5: return Key::Extended(scan::kPgUp);
    case 6: return Key::Extended(scan::kPgDn);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return FunctionKey(n - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return FunctionKey(n - 11);
    case 23: return FunctionKey(11);
    case 24: return FunctionKey(12);
    default: return std::nullopt;
    }
}

// The key of an SS3 sequence "ESC O final".
std::optional<Key> Ss3Key(char final_byte) {
    switch (final_byte) {
    case 'A': return Key::Extended(scan::kUp);
    case 'B': return Key::Extended(scan::kDown);
    case 'C': return Key::Extended(scan::kRight);
    case 'D': return Key::Extended(scan::kLeft);
    case 'H': return Key::Extended(scan::kHome);
    case 'F': return Key::Extended(scan::kEnd);
    case 'P': return FunctionKey(1);
    case 'Q': return FunctionKey(2);
    case 'R': return FunctionKey(3);
    case 'S': return FunctionKey(4);
    case 'M': return Key::Char(kEnter); // keypad Enter
    default: return std::nullopt;
    }
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

enum class Outcome { Done, Incomplete };

// Decodes the escape sequence at the start of `s` (s[0] is ESC): appends its
// key, if any, and sets `length` to the bytes it used.
Outcome DecodeEscape(std::string_view s, InputEnd end, std::vector<Key>& keys, size_t& length) {
    const bool more = end == InputEnd::MoreMayFollow;
    if (s.size() == 1) {
        if (more)
            return Outcome::Incomplete;
        keys.push_back(Key::Char(kEsc));
        length = 1;
        return Outcome::Done;
    }
    const char second = s[1];
    if (second == '[') {
        // Linux console F1..F5: ESC [ [ A..E.
        if (s.size() >= 3 && s[2] == '[') {
            if (s.size() == 3) {
                if (more)
                    return Outcome::Incomplete;
                length = 3;
                return Outcome::Done;
            }
            if (s[3] >= 'A' && s[3] <= 'E') {
                keys.push_back(FunctionKey(s[3] - 'A' + 1));
                length = 4;
            } else {
                length = 3; // not a function key after all: the byte is a key of its own
            }
            return Outcome::Done;
        }
        // Parameter and intermediate bytes (0x20-0x3F), then one final byte (0x40-0x7E).
        size_t i = 2;
        while (i < s.size() && static_cast<uint8_t>(s[i]) >= 0x20 && static_cast<uint8_t>(s[i]) <= 0x3F)
            ++i;
        if (i == s.size()) {
            if (more)
                return Outcome::Incomplete;
            length = i; // broken at the end: dropped
            return Outcome::Done;
        }
        const auto final_byte = static_cast<uint8_t>(s[i]);
        if (final_byte < 0x40 || final_byte > 0x7E) {
            length = i; // not a sequence after all: drop what was read, keep the byte
            return Outcome::Done;
        }
        if (auto key = CsiKey(s.substr(2, i - 2), static_cast<char>(final_byte)))
            keys.push_back(*key);
        length = i + 1;
        return Outcome::Done;
    }
    if (second == 'O') {
        if (s.size() == 2) {
            if (more)
                return Outcome::Incomplete;
            keys.push_back(Key::Extended(*AltLetterScanCode('O')));
            length = 2;
            return Outcome::Done;
        }
        if (auto key = Ss3Key(s[2])) {
            keys.push_back(*key);
            length = 3;
            return Outcome::Done;
        }
        keys.push_back(Key::Extended(*AltLetterScanCode('O')));
        length = 2;
        return Outcome::Done;
    }
    if (IsLetter(second)) {
        keys.push_back(Key::Extended(*AltLetterScanCode(second)));
        length = 2;
        return Outcome::Done;
    }
    // ESC before anything else is the Esc key; the next byte is decoded on its own.
    keys.push_back(Key::Char(kEsc));
    length = 1;
    return Outcome::Done;
}

} // namespace

DecodedKeys DecodeTerminalKeys(std::string_view bytes, InputEnd end, TerminalCodeset codeset) {
    DecodedKeys out;
    size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        if (b == 0x1B) {
            size_t length = 0;
            if (DecodeEscape(bytes.substr(i), end, out.keys, length) == Outcome::Incomplete)
                break;
            i += length;
            continue;
        }
        if (b == '\r') {
            out.keys.push_back(Key::Char(kEnter));
            i += (i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        if (b == '\n') {
            out.keys.push_back(Key::Char(kEnter));
            ++i;
            continue;
        }
        if (b == 0x7F || b == 0x08) {
            out.keys.push_back(Key::Char(kBackspace));
            ++i;
            continue;
        }
        if (b < 0x80) {
            // Ctrl+letter arrives as 1..26, as on the PC; NUL would read as the
            // first half of an extended key, so it is dropped.
            if (b != 0)
                out.keys.push_back(Key::Char(b));
            ++i;
            continue;
        }
        if (codeset != TerminalCodeset::Utf8) {
            // One byte, one character.
            if (const auto cp = LatinToCodePoint(b, codeset))
                if (const auto code = CodePointToCp437(*cp); code && *code >= 0x80)
                    out.keys.push_back(Key::Char(*code));
            ++i;
            continue;
        }
        const auto ch = DecodeUtf8(bytes.substr(i));
        if (!ch) {
            if (end == InputEnd::MoreMayFollow)
                break;
            i = bytes.size(); // a character cut off at the very end
            continue;
        }
        if (ch->length == 0) {
            ++i;
            continue;
        }
        if (const auto code = CodePointToCp437(ch->cp); code && *code >= 0x80)
            out.keys.push_back(Key::Char(*code));
        i += ch->length;
    }
    out.consumed = i;
    return out;
}

} // namespace platform
