// Fuzzes the text-to-number paths with arbitrary bytes: ParseReal, ValReal and
// ReadReal/ReadLine on a string input. Besides crashes and sanitizer reports
// it checks the documented bounds: the unconsumed count never exceeds the
// text, ValReal's error position lies within 0 .. length + 1 and comes with a
// zero value, and a token read consumes the input only forward.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_entry.h"
#include "mathcore/realtext.h"
#include "mathcore/stringio.h"

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mathcore;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const ParseResult parsed = ParseReal(text);
    Check(parsed.unconsumed <= size);
    if (!parsed.ok())
        Check(parsed.value.bits() == 0);
    else if (parsed.value.is_zero())
        Check(parsed.value.bits() == 0); // a zero result is six zero bytes

    const ValResult val = ValReal(text);
    Check(val.error_position <= size + 1);
    if (val.error_position != 0)
        Check(val.value.bits() == 0);

    StringInput input{std::string(text)};
    for (int reads = 0; reads < 8 && !input.rest().empty(); ++reads) {
        const std::size_t before = input.rest().size();
        ReadReal(input);
        IoResult(input);
        ReadLine(input);
        Check(input.rest().size() <= before);
    }
    // Formatting whatever came out must stay within its buffer.
    Check(FormatReal(parsed.value, 11).size() <= kMaxRealText);
    return 0;
}
