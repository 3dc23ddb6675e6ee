// Types arbitrary key sequences into linode's entry field for C, field after
// field as a stage asks for them, on the 640x480 screen where the field
// stands 60 pixels above the bottom. Besides crashes and sanitizer reports it
// checks what every entry leaves behind: the field text is "?" or a typed text
// of at most 255 characters of the field's character set, and the run ends
// only when the keys run out (a value beyond the Real6 range may also end it
// with runtime error 205).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/fuzz_entry.h"
#include "fuzz/support/keyhost.h"
#include "linode/entry.h"
#include "mathcore/fatal.h"
#include "platform/calls/graphicscalls.h"
#include "platform/console/cp437.h"
#include "platform/keys/keycodes.h"
#include "platform/program.h"

namespace {

using platform::FunctionKey;
using platform::kBackspace;
using platform::kEnter;
using platform::kEsc;
using platform::Key;
using platform::kSpace;

const std::vector<Key> kFieldKeys = {
    Key::Char('0'),        Key::Char('1'),  Key::Char('5'), Key::Char('9'),    Key::Char('.'),
    Key::Char('-'),        Key::Char('+'),  Key::Char('e'), Key::Char('E'),    Key::Char(kEnter),
    Key::Char(kBackspace), Key::Char(kEsc), Key::Char('x'), Key::Char(kSpace), FunctionKey(1),
};

bool IsFieldCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
}

void CheckFieldText() {
    const std::string& text = linode::InputText;
    FUZZ_CHECK(!text.empty() && text.size() <= 255);
    if (text != "?")
        for (char c : text)
            FUZZ_CHECK(IsFieldCharacter(c));
}

void Entries() {
    int driver = platform::Detect;
    int mode = 0;
    platform::InitGraph(driver, mode, "");
    FUZZ_CHECK(platform::GraphResult() == platform::grOk);
    linode::InputText.assign(1, '?');
    const std::string prompt = platform::Cp437("Spez.Lösung C = ");
    for (;;) {
        linode::Stored c;
        linode::ReadRealField(0, int16_t(platform::GetMaxY() - 60), prompt, c);
        CheckFieldText();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto keys = fuzzsupport::KeysFromBytes(std::string_view(reinterpret_cast<const char*>(data), size), kFieldKeys);
    const int status = platform::RunOnHost(fuzzsupport::MakeKeyHost(std::move(keys)), platform::Adapter::Vga, Entries);
    FUZZ_CHECK(status == fuzzsupport::kKeysExhausted || status == mathcore::RuntimeError::FloatOverflow);
    return 0;
}
