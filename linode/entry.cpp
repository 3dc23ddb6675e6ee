// The entry field for C, drawn with the graphics library's default font.
#include "linode/entry.h"

#include "linode/keys.h"
#include "platform/calls/graphicscalls.h"
#include "platform/keys/keycodes.h"

#include <optional>
#include <string>

namespace linode {

std::string InputText;

namespace {

constexpr size_t kMaxText = 255;
const Ext kEndValue = 999;

bool IsNumberKey(uint8_t key) {
    return (key >= '0' && key <= '9') || key == '+' || key == '-' || key == '.' || key == 'E' || key == 'e';
}

// Paints n character cells from (x, y) in the background colour.
void EraseField(int16_t x, int16_t y, int16_t n) {
    platform::SetFillStyle(platform::EmptyFill, 0);
    platform::Bar(x, y, x + n * platform::TextWidth("M"), y + platform::TextHeight("M"));
}

// The value of the field text; the end value for anything that is not a
// number representable as Real6.
Stored FieldValue(std::string_view text) {
    if (const std::optional<Ext> x = ExtendedFromText(text))
        if (const std::optional<mathcore::Real6> r = TryNarrow(*x))
            return Stored(*r);
    return kEndValue;
}

} // namespace

void ReadRealField(int16_t x, int16_t y, std::string_view prompt, Stored& value) {
    platform::OutTextXY(x, y, std::string(prompt) + InputText);
    const auto fx = int16_t(x + platform::TextWidth("M") * int(prompt.size()));
    auto n = int16_t(InputText.size());
    enum class Field { Fresh, Edited } field = Field::Fresh;
    for (;;) {
        const uint8_t key = NextKey();
        if (IsNumberKey(key)) {
            if (field == Field::Fresh) {
                EraseField(fx, y, n);
                n = 0;
                InputText.clear();
                field = Field::Edited;
            }
            // A full text takes no more characters.
            if (InputText.size() < kMaxText) {
                ++n;
                InputText += char(key);
            }
            platform::OutTextXY(fx, y, InputText);
        } else if (key == platform::kBackspace) {
            if (n > 0) {
                EraseField(fx, y, n);
                --n;
                InputText.resize(size_t(n));
                platform::OutTextXY(fx, y, InputText);
                field = Field::Edited;
            }
            if (n == 0) {
                n = 1;
                InputText.assign(1, '?');
                field = Field::Fresh;
                platform::OutTextXY(fx, y, InputText);
            }
        } else if (key == platform::kEnter) {
            value = FieldValue(InputText);
            return;
        } else if (key == platform::kEsc) {
            EraseField(fx, y, n);
            value = kEndValue;
            return;
        } else {
            Beep();
        }
    }
}

} // namespace linode
