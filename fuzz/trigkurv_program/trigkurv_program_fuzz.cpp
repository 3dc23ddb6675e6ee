// trigkurv from its introduction on, fed with arbitrary keys: modules from the
// menu, any coefficients the fields take, curves stepped and restarted, on
// every adapter (anything but VGA ends with the error box, exit code 1). It
// may end with F10 (0), the error box (1), or by running out of keys; no
// runtime error is possible with the values a field can hold.
#include "fuzz/support/fuzz_entry.h"
#include "fuzz/support/programrun.h"
#include "platform/keys/keycodes.h"
#include "trigkurv/trigkurv.h"

namespace {

using platform::AltLetterScanCode;
using platform::FunctionKey;
using platform::kBackspace;
using platform::kEnter;
using platform::kEsc;
using platform::Key;
using platform::kSpace;

const std::vector<Key> kKeys = {
    FunctionKey(1),
    FunctionKey(2),
    FunctionKey(3),
    FunctionKey(4),
    FunctionKey(5),
    FunctionKey(6),
    FunctionKey(7),
    FunctionKey(8),
    FunctionKey(9),
    Key::Char(kSpace),
    Key::Char(kSpace),
    Key::Char(kSpace),
    Key::Char(kSpace),
    Key::Char('n'),
    Key::Char(kEsc),
    Key::Char(kEnter),
    Key::Char(kEnter),
    Key::Char('-'),
    Key::Char(','),
    Key::Char('.'),
    Key::Char('0'),
    Key::Char('1'),
    Key::Char('2'),
    Key::Char('9'),
    Key::Char(kBackspace),
    // Alt+D and Alt+X, whose scan codes are ' ' and '-', and a cursor key.
    Key::Extended(*AltLetterScanCode('d')),
    Key::Extended(*AltLetterScanCode('x')),
    Key::Extended(platform::scan::kUp),
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::RunProgramOnKeys(trigkurv::Main, data, size, kKeys, {0, 1}, true);
    return 0;
}
