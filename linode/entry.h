// The graphics-mode entry field for the constant C.
#pragma once

#include "linode/extended.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace linode {

// The text shown in the field, at most 255 characters; the stage sets it to
// "?" and it keeps the last entry from one prompt to the next.
extern std::string InputText;

// Writes `prompt` and InputText at pixel (x, y) in the current colour and lets
// the user edit the text: the first accepted character replaces it as a whole,
// Backspace edits it character by character, other keys beep. Enter stores the
// number of the text in `value`, Esc blanks the field; both leave. A text that is
// not a number, or one beyond the Real6 range, and Esc give 999.
void ReadRealField(int16_t x, int16_t y, std::string_view prompt, Stored& value);

} // namespace linode
