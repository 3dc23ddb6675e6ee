// Text for an XML document (SVG): the characters that XML gives a meaning
// escaped, so that a title or a text run stands as it is.
#pragma once

#include <string>
#include <string_view>

namespace platform {

inline std::string XmlEscaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace platform
