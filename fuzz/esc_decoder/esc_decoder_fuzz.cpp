// Decodes arbitrary terminal input. The first byte of the input chooses the
// codeset (UTF-8, ISO-8859-1, ISO-8859-15) and cuts the rest into reads of 1
// to 16 bytes; the reads are decoded the way the terminal host
// does it (undecoded bytes wait for the next read, the rest is decoded as final
// when no more come), and must give the same keys as decoding all bytes at
// once. Every key must be one a PC keyboard can give: a nonzero character
// code, or an extended key with a known scan code.
//
// Reads are never cut between CR and LF: a CR at the end of a read is taken
// as Enter at once, and the LF of a CR LF pair that arrives in the next read
// is a second Enter (terminals send Enter as a lone CR).
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/fuzz_entry.h"
#include "platform/console/escdecoder.h"
#include "platform/keys/keycodes.h"

namespace {

using namespace platform;

const std::set<uint8_t>& KnownScanCodes() {
    static const std::set<uint8_t> codes = [] {
        std::set<uint8_t> s;
        for (int n = 1; n <= 12; ++n)
            s.insert(FunctionKey(n).scan);
        for (const char* name : {"up", "down", "left", "right", "home", "end", "pgup", "pgdn", "ins", "del"})
            s.insert(KeyByName(name)->scan);
        for (char letter = 'a'; letter <= 'z'; ++letter)
            s.insert(*AltLetterScanCode(letter));
        return s;
    }();
    return codes;
}

void CheckKeys(const std::vector<Key>& keys) {
    for (const Key& key : keys) {
        if (key.IsExtended())
            FUZZ_CHECK(KnownScanCodes().count(key.scan) == 1);
        else
            FUZZ_CHECK(key.code != 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const unsigned seed = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    constexpr TerminalCodeset kCodesets[] = {TerminalCodeset::Utf8, TerminalCodeset::Latin1, TerminalCodeset::Latin9};
    const TerminalCodeset codeset = kCodesets[seed % 3];

    const DecodedKeys whole = DecodeTerminalKeys(bytes, InputEnd::Final, codeset);
    FUZZ_CHECK(whole.consumed == bytes.size());
    CheckKeys(whole.keys);

    const DecodedKeys open = DecodeTerminalKeys(bytes, InputEnd::MoreMayFollow, codeset);
    FUZZ_CHECK(open.consumed <= bytes.size());
    CheckKeys(open.keys);

    std::vector<Key> keys;
    std::string pending;
    size_t position = 0;
    unsigned state = seed;
    while (position < bytes.size()) {
        state = state * 1103515245u + 12345u;
        size_t length = 1 + (state >> 16) % 16;
        if (position + length > bytes.size())
            length = bytes.size() - position;
        if (position + length < bytes.size() && bytes[position + length - 1] == '\r' &&
            bytes[position + length] == '\n')
            ++length;
        pending.append(bytes.substr(position, length));
        position += length;
        const DecodedKeys part = DecodeTerminalKeys(pending, InputEnd::MoreMayFollow, codeset);
        FUZZ_CHECK(part.consumed <= pending.size());
        keys.insert(keys.end(), part.keys.begin(), part.keys.end());
        pending.erase(0, part.consumed);
    }
    const DecodedKeys last = DecodeTerminalKeys(pending, InputEnd::Final, codeset);
    FUZZ_CHECK(last.consumed == pending.size());
    keys.insert(keys.end(), last.keys.begin(), last.keys.end());
    FUZZ_CHECK(keys == whole.keys);
    return 0;
}
