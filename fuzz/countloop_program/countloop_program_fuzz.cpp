// countloop from its first prompt on, fed with arbitrary keys: start, end and
// step typed (well or badly), then page breaks. It may end normally, with the
// overflow of the running value (205), or by running out of keys.
#include "fuzz/support/programrun.h"

namespace countloop {
void Main();
}

namespace {

using platform::Key;

const std::vector<Key> kKeys = {
    Key::Char('0'), Key::Char('1'), Key::Char('2'), Key::Char('5'), Key::Char('9'), Key::Char('.'),
    Key::Char('-'), Key::Char('E'), Key::Char('$'), Key::Char(' '), Key::Char(13),  Key::Char(8),
    Key::Char(27),  Key::Char('x'), Key::Extended(59),
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::RunProgramOnKeys(countloop::Main, data, size, kKeys, {0, 205}, false);
    return 0;
}
