// countloop from its first prompt on, fed with arbitrary keys: start, end and
// step typed (well or badly), then page breaks. It may end normally, with the
// overflow of the running value (205), or by running out of keys.
#include "fuzz/support/fuzz_entry.h"
#include "fuzz/support/programrun.h"
#include "mathcore/fatal.h"
#include "numdemo/countloop.h"
#include "platform/keys/keycodes.h"

namespace {

using platform::FunctionKey;
using platform::kBackspace;
using platform::kEnter;
using platform::kEsc;
using platform::Key;
using platform::kSpace;

const std::vector<Key> kKeys = {
    Key::Char('0'),    Key::Char('1'),        Key::Char('2'),  Key::Char('5'), Key::Char('9'),
    Key::Char('.'),    Key::Char('-'),        Key::Char('E'),  Key::Char('$'), Key::Char(kSpace),
    Key::Char(kEnter), Key::Char(kBackspace), Key::Char(kEsc), Key::Char('x'), FunctionKey(1),
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::RunProgramOnKeys(countloop::Main, data, size, kKeys, {0, mathcore::RuntimeError::FloatOverflow},
                                  false);
    return 0;
}
