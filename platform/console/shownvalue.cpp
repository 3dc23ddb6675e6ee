// Quoting values for messages.
#include "platform/console/shownvalue.h"

#include "platform/console/cp437.h"

#include <cstdio>

namespace platform {
namespace {

// Four characters and the closing NUL fill the buffer exactly. ShownValue uses this for bytes that
// must not reach the terminal raw, and copies printable characters unchanged.
std::string Escaped(unsigned char byte) {
    char text[5];
    std::snprintf(text, sizeof text, "\\x%02x", byte);
    return text;
}

// C0 controls, DEL and the C1 controls (which some terminals obey as well).
bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

} // namespace

std::string ShownValue(std::string_view value, size_t length) {
    std::string shown = "'";
    size_t characters = 0;
    size_t i = 0;
    while (i < value.size()) {
        // Checked while input is left, so a value of exactly `length` characters gets no "…". An
        // escaped character counts as one, however long its escape.
        if (characters == length) {
            shown += "…";
            break;
        }
        const auto decoded = DecodeUtf8(value.substr(i));
        if (!decoded || decoded->length == 0) {
            shown += Escaped(static_cast<unsigned char>(value[i]));
            ++i;
        } else if (IsControl(decoded->cp)) {
            // Each byte is escaped: U+0085 is shown as \xc2\x85.
            for (size_t k = 0; k < decoded->length; ++k)
                shown += Escaped(static_cast<unsigned char>(value[i + k]));
            i += decoded->length;
        } else if (decoded->cp == '\\') {
            // Doubled so that a typed \x1b differs from an escaped ESC byte.
            shown += "\\\\";
            ++i;
        } else {
            shown.append(value.substr(i, decoded->length));
            i += decoded->length;
        }
        ++characters;
    }
    return shown + "'";
}

} // namespace platform
