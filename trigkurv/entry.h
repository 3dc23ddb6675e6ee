// Coefficient entry in the two bottom text rows of the graphics screen: the
// entry field, the error display, and the entry sequence of a module with its
// prompts, labels, fields and rules.
#pragma once

#include "mathcore/real6.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace trigkurv {

// Top pixel rows of the two bottom text lines: labels, fields and prompts on
// InputRow, hints and the error message on HintRow. The caller guarantees that
// the screen metrics are set.
int InputRow();
int HintRow();

// Reads a number key by key into a field of at most `max_length` characters
// (1 to 5) whose first character is at pixel (x, y), drawing in graphics mode:
// digits, '-', ',' and '.' are taken (',' is stored as '.' and shown as typed),
// Backspace erases, every other key is ignored; the field ends with Enter or
// with its last character. A field whose text is malformed (Enter at once, a
// second '-' or separator, or nothing but '-' or a separator) is redrawn as "0"
// and gives 0; a text that is otherwise not a number ("1-") stays and gives 0.
mathcore::Real6 ReadCoefficient(int16_t x, int16_t y, int16_t text_colour, int16_t erase_colour, int16_t max_length);

// Shows "Unzulässiger Wert. Eingabe wiederholen!" for two seconds, then clears
// the labels, values, hint and message (the prompts at the right stay).
void ShowInvalidValue();

enum class Rule { Any, NonZero, Positive, PositiveWhole };

struct EntryField {
    int column = 0; // character column of the field on InputRow
    Rule rule = Rule::Any;
};

enum class Prompts { OneCoefficient, SeveralCoefficients, Lissajous };

// What a module asks for: its prompts, labels, hint (empty: none) and fields.
struct EntryForm {
    Prompts prompts;
    std::string_view labels;
    std::string_view hint;
    int field_count;
    std::array<EntryField, 3> fields;
};

// The entry sequence of a module: clears the bottom rows, writes prompts,
// labels and hint, and reads the fields until every rule holds (a rejection
// starts again at the first field). Ends with the drawing keys written in
// white. Gives the values in field order; unused entries are 0.
std::array<mathcore::Real6, 3> ReadCoefficients(const EntryForm& form);

// "Zeichnen <Leertaste>  Neue Kurve <n>" and "Beenden  <Esc>" at the right
// edge of the bottom rows, in the current colour.
void WriteDrawingKeys();

} // namespace trigkurv
