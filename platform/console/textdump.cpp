// Text screen to UTF-8 rows.
#include "platform/console/textdump.h"

#include "platform/console/cp437.h"

namespace platform {

// Walks the cells row by row and writes each character as UTF-8; attributes and the cursor leave
// no trace.
std::string TextScreenToUtf8(const TextScreen& screen) {
    std::string out;
    // A minimum: glyphs outside ASCII take several bytes.
    out.reserve(kTextRows * (kTextColumns + 1));
    for (int row = 1; row <= kTextRows; ++row) {
        for (int column = 1; column <= kTextColumns; ++column)
            AppendUtf8(out, Cp437ToCodePoint(screen.At(column, row).ch));
        out += '\n';
    }
    return out;
}

} // namespace platform
