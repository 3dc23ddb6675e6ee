// linode from its title on, fed with arbitrary keys: cases from the menu,
// constants C typed (numbers, broken texts, values beyond the Real6 range),
// stages ended and started again, on every adapter. It may end with Esc (0),
// at its first graphics operation without an adapter (1), with a constant
// beyond the Real6 range (205), or by running out of keys.
#include "fuzz/support/fuzz_entry.h"
#include "fuzz/support/programrun.h"
#include "linode/field.h"
#include "linode/linode.h"
#include "mathcore/fatal.h"
#include "platform/keys/keycodes.h"

namespace {

using platform::kBackspace;
using platform::kEnter;
using platform::kEsc;
using platform::Key;

const std::vector<Key> kKeys = {
    Key::Char('0'),    Key::Char('1'),    Key::Char('2'),        Key::Char('3'),  Key::Char('4'), Key::Char('5'),
    Key::Char('9'),    Key::Char('.'),    Key::Char('-'),        Key::Char('+'),  Key::Char('e'), Key::Char('E'),
    Key::Char(kEnter), Key::Char(kEnter), Key::Char(kBackspace), Key::Char(kEsc), Key::Char('x'),
};

} // namespace

// No pixel is looked at here: the fixed parts of each stage are drawn as a
// sample (linode/field.h), so that the time goes to the dialogue.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    linode::StageDrawing = linode::FixedDrawing::Sampled;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::RunProgramOnKeys(linode::Main, data, size, kKeys, {0, 1, mathcore::RuntimeError::FloatOverflow}, true);
    return 0;
}
