// Decodes what a terminal sends for key presses into PC key codes: CSI and SS3
// sequences of the function and cursor keys, ESC alone or ESC before a letter
// (Alt+letter), characters in the terminal's codeset (UTF-8 or an 8-bit Latin
// one, as CP437), Backspace as 127 or 8, Enter as CR, LF or CR LF. A pure
// function, so that it can be tested and fuzzed.
#pragma once

#include "platform/console/termcharset.h"
#include "platform/keys/key.h"

#include <string_view>
#include <vector>

namespace platform {

// Whether more bytes may still arrive after the given ones.
enum class InputEnd { MoreMayFollow, Final };

struct DecodedKeys {
    std::vector<Key> keys;
    size_t consumed = 0; // bytes used; the rest is an incomplete sequence
};

// Decodes `bytes`. With MoreMayFollow an incomplete sequence at the end (a lone
// ESC, a CSI without its final byte, a partial UTF-8 character) is left
// unconsumed, to be completed by later bytes; with Final it is decoded as it
// stands (a lone ESC is the Esc key; broken sequences are dropped). Unknown
// sequences, characters without a CP437 code and, in a Latin codeset, the C1
// control bytes give no key.
DecodedKeys DecodeTerminalKeys(std::string_view bytes, InputEnd end, TerminalCodeset codeset = TerminalCodeset::Utf8);

} // namespace platform
