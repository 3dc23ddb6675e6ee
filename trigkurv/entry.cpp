// The entry field, its error display and the entry sequence of the modules.
#include "trigkurv/entry.h"

#include "mathcore/realfunc.h"
#include "mathcore/realtext.h"
#include "platform/calls/graphicscalls.h"
#include "platform/calls/textcalls.h"
#include "platform/keys/keycodes.h"
#include "trigkurv/graphics.h"

#include <algorithm>
#include <string>

namespace trigkurv {

using mathcore::Real6;
using platform::SetColor;

namespace {

constexpr int16_t kFieldColour = platform::Yellow;
constexpr int16_t kFieldWidth = 5;

bool IsFieldCharacter(uint8_t key) { return (key >= '0' && key <= '9') || key == '-' || key == ',' || key == '.'; }

// The glyph that erases a stored character: the ',' glyph covers the '.' too.
std::string ErasingGlyph(char stored) { return std::string(1, stored == '.' ? ',' : stored); }

bool OccursTwice(const std::string& text, char c) { return std::count(text.begin(), text.end(), c) > 1; }

// Whether the text left in a field is malformed: a second '-' or separator, or
// a '-' or separator alone. Follows the text, so that Backspace over the
// offending character takes the mark away again.
bool IsMalformed(const std::string& text) {
    return OccursTwice(text, '-') || OccursTwice(text, '.') || text == "-" || text == ".";
}

} // namespace

int InputRow() { return MaxY - 2 * CharHeight - 2; }
int HintRow() { return MaxY - CharHeight; }

Real6 ReadCoefficient(int16_t x, int16_t y, int16_t text_colour, int16_t erase_colour, int16_t max_length) {
    const size_t capacity = static_cast<size_t>(std::clamp<int16_t>(max_length, 1, kFieldWidth));
    std::string text; // the stored characters: '-', digits and '.'
    int cursor_x = x;
    auto draw = [&](int at, int16_t colour, std::string_view glyph) {
        SetColor(colour);
        WriteAt(at, y, glyph);
    };

    draw(cursor_x, text_colour, "_");
    uint8_t key = platform::ReadKey();
    const bool empty_entry = key == platform::kEnter;
    while (key != platform::kEnter && text.size() < capacity) {
        if (IsFieldCharacter(key)) {
            draw(cursor_x, erase_colour, "_");
            text += key == ',' ? '.' : static_cast<char>(key);
            draw(cursor_x, text_colour, std::string_view(reinterpret_cast<const char*>(&key), 1));
            cursor_x += CharWidth;
            draw(cursor_x, text_colour, "_");
        } else if (key == platform::kBackspace && !text.empty()) {
            draw(cursor_x, erase_colour, "_");
            cursor_x -= CharWidth;
            draw(cursor_x, erase_colour, ErasingGlyph(text.back()));
            text.pop_back();
            draw(cursor_x, text_colour, "_");
        }
        // An extended key's 0 falls through here; its scan code comes next as
        // a character of its own.
        if (text.size() < capacity)
            key = platform::ReadKey();
    }
    draw(cursor_x, erase_colour, "_");

    if (empty_entry || IsMalformed(text)) {
        for (auto c = text.rbegin(); c != text.rend(); ++c) {
            cursor_x -= CharWidth;
            draw(cursor_x, erase_colour, ErasingGlyph(*c));
        }
        draw(x, text_colour, "0");
        return Real6();
    }
    const mathcore::ValResult result = mathcore::ValReal(text);
    return result.error_position == 0 ? result.value : Real6();
}

void ShowInvalidValue() {
    ClearArea(0, HintRow(), 45 * CharWidth, MaxY);
    SetColor(platform::Yellow);
    WriteAt(2, HintRow(), "Unzulässiger Wert. Eingabe wiederholen!");
    platform::Delay(2000);
    ClearArea(0, InputRow(), 40 * CharWidth, MaxY);
}

namespace {

struct PromptTexts {
    std::string_view input;
    std::string_view hint;
    int cleared_width; // in characters, from the right edge
};

PromptTexts TextsOf(Prompts prompts) {
    switch (prompts) {
    case Prompts::OneCoefficient: return {"Koeffizient eingeben", "Abschluß mit <Enter>", 20};
    case Prompts::SeveralCoefficients: return {"Koeffizienten eingeben", "Abschluß jeweils mit <Enter>", 28};
    case Prompts::Lissajous: break;
    }
    return {"Koeffizienten eingeben", "Abschluß mit <RET>", 28};
}

// Characters of a UTF-8 text: each prompt ends at the right edge by its length.
int Length(std::string_view utf8) {
    return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

bool Holds(Rule rule, Real6 value) {
    const bool positive = mathcore::Compare(value, Real6()) == mathcore::Ordering::Greater;
    switch (rule) {
    case Rule::Any: return true;
    case Rule::NonZero: return !value.is_zero();
    case Rule::Positive: return positive;
    case Rule::PositiveWhole: return positive && mathcore::Frac(value).is_zero();
    }
    return false;
}

// Reads every field once; false as soon as one breaks its rule.
bool ReadFields(const EntryForm& form, std::array<Real6, 3>& values) {
    for (int i = 0; i < form.field_count; ++i) {
        const EntryField& field = form.fields[static_cast<size_t>(i)];
        values[static_cast<size_t>(i)] =
            ReadCoefficient(static_cast<int16_t>(field.column * CharWidth + 2), static_cast<int16_t>(InputRow()),
                            kFieldColour, platform::Black, kFieldWidth);
        if (!Holds(field.rule, values[static_cast<size_t>(i)]))
            return false;
    }
    return true;
}

} // namespace

void WriteDrawingKeys() {
    WriteAt(MaxX - 36 * CharWidth, InputRow(), "Zeichnen <Leertaste>  Neue Kurve <n>");
    WriteAt(MaxX - 14 * CharWidth, HintRow(), "Beenden  <Esc>");
}

std::array<Real6, 3> ReadCoefficients(const EntryForm& form) {
    const PromptTexts prompts = TextsOf(form.prompts);
    ClearArea(0, InputRow(), MaxX, MaxY);
    SetColor(platform::White);
    WriteAt(MaxX - Length(prompts.input) * CharWidth, InputRow(), prompts.input);
    WriteAt(MaxX - Length(prompts.hint) * CharWidth, HintRow(), prompts.hint);

    std::array<Real6, 3> values{};
    for (;;) {
        SetColor(platform::White);
        WriteAt(2, InputRow(), form.labels);
        if (!form.hint.empty())
            WriteAt(2, HintRow(), form.hint);
        if (ReadFields(form, values))
            break;
        ShowInvalidValue();
    }

    ClearArea(MaxX - prompts.cleared_width * CharWidth, InputRow(), MaxX, MaxY);
    if (!form.hint.empty())
        ClearArea(0, HintRow(), 45 * CharWidth, MaxY);
    SetColor(platform::White);
    WriteDrawingKeys();
    return values;
}

} // namespace trigkurv
