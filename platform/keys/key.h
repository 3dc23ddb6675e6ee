// One key as the PC keyboard delivers it. The base of the keyboard: the
// console, the hosts and the programs all speak in these keys, and nothing
// here knows about any of them.
#pragma once

#include <cstdint>

namespace platform {

// An ordinary key is its character code (CP437), an extended key is code 0
// followed by its scan code.
struct Key {
    uint8_t code = 0;
    uint8_t scan = 0; // meaningful only when code == 0
    static Key Char(uint8_t c) { return Key{c, 0}; }
    static Key Extended(uint8_t scan_code) { return Key{0, scan_code}; }
    bool IsExtended() const { return code == 0; }
    bool operator==(const Key&) const = default;
};

} // namespace platform
