// trigkurv from its introduction on, fed with arbitrary keys: modules from the
// menu, any coefficients the fields take, curves stepped and restarted, on
// every adapter (anything but VGA ends with the error box, exit code 1). It
// may end with F10 (0), the error box (1), or by running out of keys; no
// runtime error is possible with the values a field can hold.
#include "fuzz/support/programrun.h"

namespace trigkurv {
void Main();
}

namespace {

using platform::Key;

const std::vector<Key> kKeys = {
    Key::Extended(59), Key::Extended(60), Key::Extended(61), Key::Extended(62), Key::Extended(63),
    Key::Extended(64), Key::Extended(65), Key::Extended(66), Key::Extended(67), Key::Char(' '),
    Key::Char(' '),    Key::Char(' '),    Key::Char(' '),    Key::Char('n'),    Key::Char(27),
    Key::Char(13),     Key::Char(13),     Key::Char('-'),    Key::Char(','),    Key::Char('.'),
    Key::Char('0'),    Key::Char('1'),    Key::Char('2'),    Key::Char('9'),    Key::Char(8),
    Key::Extended(32), Key::Extended(45), Key::Extended(72),
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::RunProgramOnKeys(trigkurv::Main, data, size, kKeys, {0, 1}, true);
    return 0;
}
