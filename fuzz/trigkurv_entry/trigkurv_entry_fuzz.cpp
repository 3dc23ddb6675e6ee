// Types arbitrary key sequences into trigkurv's coefficient fields on the VGA
// screen. The first input byte picks what is fed: a single field of 1 to 5
// characters (ReadCoefficient), or the entry sequence of a module with one,
// two or three fields and their rules (ReadCoefficients); the other bytes are
// the keys. Besides crashes and sanitizer reports it checks the results: a
// field of n characters gives a value below 10^n in magnitude, and the entry
// sequence returns only values that keep their fields' rules (nonzero,
// positive, positive and whole). The run may end only by running out of keys.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/fuzz_entry.h"
#include "fuzz/support/keyhost.h"
#include "mathcore/real6.h"
#include "mathcore/realfunc.h"
#include "platform/keys/keycodes.h"
#include "platform/program.h"
#include "trigkurv/entry.h"
#include "trigkurv/graphics.h"

namespace {

using mathcore::Real6;
using platform::AltLetterScanCode;
using platform::FunctionKey;
using platform::kBackspace;
using platform::kEnter;
using platform::kEsc;
using platform::Key;
using platform::kSpace;
using trigkurv::EntryField;
using trigkurv::EntryForm;
using trigkurv::Prompts;
using trigkurv::Rule;

const std::vector<Key> kFieldKeys = {
    Key::Char('0'),
    Key::Char('1'),
    Key::Char('2'),
    Key::Char('5'),
    Key::Char('9'),
    Key::Char('-'),
    Key::Char(','),
    Key::Char('.'),
    Key::Char(kEnter),
    Key::Char(kBackspace),
    Key::Char(kEsc),
    Key::Char(kSpace),
    Key::Char('n'),
    FunctionKey(1),
    Key::Extended(*AltLetterScanCode('x')), // F1, and Alt+X, whose scan code is '-'
};

constexpr std::array<EntryForm, 4> kForms = {{
    {Prompts::OneCoefficient, "a=", "ACHTUNG: a<>0", 1, {EntryField{2, Rule::NonZero}}},
    {Prompts::OneCoefficient, "b=", "ACHTUNG: b>0", 1, {EntryField{2, Rule::Positive}}},
    {Prompts::SeveralCoefficients,
     "a=       b=       c=",
     "",
     3,
     {EntryField{2, Rule::NonZero}, EntryField{12, Rule::Positive}, EntryField{22, Rule::Any}}},
    {Prompts::Lissajous,
     "b1=       b2=       c2=",
     "ACHTUNG: b1,b2(ganzzahlig)>0;Winkel in Grad",
     3,
     {EntryField{3, Rule::PositiveWhole}, EntryField{13, Rule::PositiveWhole}, EntryField{23, Rule::Any}}},
}};

bool Keeps(Rule rule, Real6 value) {
    const bool positive = !value.is_zero() && !value.is_negative();
    switch (rule) {
    case Rule::Any: return true;
    case Rule::NonZero: return !value.is_zero();
    case Rule::Positive: return positive;
    case Rule::PositiveWhole:
        return positive && mathcore::Compare(mathcore::Int(value), value) == mathcore::Ordering::Equal;
    }
    return false;
}

Real6 PowerOfTen(int n) {
    Real6 p = mathcore::FromLongInt(1);
    for (int i = 0; i < n; ++i)
        p = mathcore::Multiply(p, mathcore::FromLongInt(10));
    return p;
}

int g_choice = 0;

void Entries() {
    trigkurv::OpenVgaGraphics();
    if (g_choice < 5) {
        const int length = g_choice + 1;
        const Real6 limit = PowerOfTen(length);
        for (;;) {
            const Real6 value = trigkurv::ReadCoefficient(2, int16_t(trigkurv::InputRow()), 14, 0, int16_t(length));
            FUZZ_CHECK(mathcore::Compare(mathcore::Abs(value), limit) == mathcore::Ordering::Less);
        }
    }
    const EntryForm& form = kForms[std::size_t(g_choice - 5) % kForms.size()];
    for (;;) {
        const std::array<Real6, 3> values = trigkurv::ReadCoefficients(form);
        for (int i = 0; i < form.field_count; ++i)
            FUZZ_CHECK(Keeps(form.fields[std::size_t(i)].rule, values[std::size_t(i)]));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    g_choice = data[0] % (5 + int(kForms.size()));
    auto keys =
        fuzzsupport::KeysFromBytes(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), kFieldKeys);
    const int status = platform::RunOnHost(fuzzsupport::MakeKeyHost(std::move(keys)), platform::Adapter::Vga, Entries);
    FUZZ_CHECK(status == fuzzsupport::kKeysExhausted);
    return 0;
}
