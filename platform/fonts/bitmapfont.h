// The CP437 bitmap fonts: 8x8 (the graphics DefaultFont) and 8x16 (the text
// screen). One byte per row, top row first, bit 7 is the leftmost pixel.
#pragma once

#include <cstdint>

namespace platform::fonts {

extern const uint8_t kCp437Font8x8[256][8];
extern const uint8_t kCp437Font8x16[256][16];

} // namespace platform::fonts
