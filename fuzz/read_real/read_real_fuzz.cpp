// Reads arbitrary input lines the way the programs read their parameters:
// ReadReal, then ReadLine, then IoResult, in an order the input's first byte
// picks. Each call is checked against what realtext.h promises:
//   ReadReal  skips blanks and control characters (not the end-of-file
//             character), consumes exactly one token of characters above the
//             blank, and gives ParseReal's value of it, or 0 with code 106 when
//             the token is malformed or longer than 64 characters; an empty
//             token gives 0 without an error;
//   ReadLine  consumes up to and including the next CR and one LF after it;
//   both      consume nothing and give 0 while a code is pending;
//   IoResult  gives the pending code and clears it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/fuzz_entry.h"
#include "mathcore/realtext.h"
#include "mathcore/stringio.h"

namespace {

using namespace mathcore;

constexpr std::size_t kTokenCapacity = 64;
constexpr int kMalformed = mathcore::RuntimeError::InvalidNumericFormat;

bool IsSeparator(unsigned char c) { return c <= 32 && c != kEndOfFile; }

// The token ReadReal takes from `rest`, and how many characters it consumes.
struct ExpectedToken {
    std::string_view token;
    std::size_t consumed;
};
ExpectedToken TokenOf(std::string_view rest) {
    std::size_t i = 0;
    while (i < rest.size() && IsSeparator(static_cast<unsigned char>(rest[i])))
        ++i;
    const std::size_t start = i;
    while (i < rest.size() && static_cast<unsigned char>(rest[i]) > 32)
        ++i;
    return {rest.substr(start, i - start), i};
}

void CheckReadReal(StringInput& input) {
    // A view stays valid: the input only moves its position through its text.
    const std::string_view before = input.rest();
    const int pending = input.pending_io;
    const Real6 value = ReadReal(input);
    if (pending != 0) {
        FUZZ_CHECK(input.rest() == before);
        FUZZ_CHECK(input.pending_io == pending);
        FUZZ_CHECK(value.bits() == 0);
        return;
    }
    const ExpectedToken expected = TokenOf(before);
    FUZZ_CHECK(input.rest() == std::string_view(before).substr(expected.consumed));
    if (expected.token.empty()) {
        FUZZ_CHECK(input.pending_io == 0);
        FUZZ_CHECK(value.bits() == 0);
        return;
    }
    const ParseResult parsed = ParseReal(expected.token);
    const bool good = expected.token.size() <= kTokenCapacity && parsed.ok() && parsed.unconsumed == 0;
    if (good) {
        FUZZ_CHECK(input.pending_io == 0);
        FUZZ_CHECK(Same(value, parsed.value));
    } else {
        FUZZ_CHECK(input.pending_io == kMalformed);
        FUZZ_CHECK(value.bits() == 0);
    }
}

void CheckReadLine(StringInput& input) {
    // A view stays valid: the input only moves its position through its text.
    const std::string_view before = input.rest();
    const int pending = input.pending_io;
    ReadLine(input);
    FUZZ_CHECK(input.pending_io == pending);
    if (pending != 0) {
        FUZZ_CHECK(input.rest() == before);
        return;
    }
    std::size_t end = 0;
    while (end < before.size() && before[end] != '\r' && before[end] != char(kEndOfFile))
        ++end;
    if (end < before.size() && before[end] == '\r') {
        ++end;
        if (end < before.size() && before[end] == '\n')
            ++end;
    }
    FUZZ_CHECK(input.rest() == std::string_view(before).substr(end));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte chooses the calls: two bits per step, 0 and 1 ReadReal,
    // 2 ReadLine, 3 IoResult; steps repeat until the input stops shrinking.
    const unsigned plan = data[0];
    StringInput input{std::string(reinterpret_cast<const char*>(data + 1), size - 1)};
    // A round of four steps that consumes nothing will not consume anything
    // the next time either (the end-of-file character stops both readers).
    for (int round = 0; round < 1024; ++round) {
        const std::size_t before = input.rest().size();
        const int pending_before = input.pending_io;
        for (unsigned step = 0; step < 4; ++step) {
            switch ((plan >> (2 * step)) & 3) {
            case 0:
            case 1: CheckReadReal(input); break;
            case 2: CheckReadLine(input); break;
            default: {
                const int pending = input.pending_io;
                FUZZ_CHECK(IoResult(input) == pending);
                FUZZ_CHECK(input.pending_io == 0);
            }
            }
        }
        if (input.rest().size() == before && input.pending_io == pending_before)
            break;
    }
    return 0;
}
