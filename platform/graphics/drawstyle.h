// The settings that shape what the graphics surface draws: line style and
// width, fill style and pattern, write mode, clipping, text font, direction and
// justification. The surface keeps them, and its display list records them
// with every item.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

enum class LineStyle : uint8_t { Solid, Dotted, Center, Dashed, UserBit };
enum class LineWidth : uint8_t { Normal, Thick }; // 1 and 3 pixels
enum class FillStyle : uint8_t {
    Empty,
    Solid,
    Line,
    LtSlash,
    Slash,
    BkSlash,
    LtBkSlash,
    Hatch,
    XHatch,
    Interleave,
    WideDot,
    CloseDot,
    User
};
enum class WriteMode : uint8_t { Copy, Xor };
enum class Clipping : uint8_t { Off, On };
enum class TextFont : uint8_t { Default, Triplex, Small, SansSerif, Gothic };
enum class TextDirection : uint8_t { Horizontal, Vertical };
enum class HorizJustify : uint8_t { Left, Center, Right };
enum class VertJustify : uint8_t { Bottom, Center, Top };

// An 8x8 fill pattern, one byte per row, top row first, bit 7 leftmost. It is
// laid on the screen from (0, 0): pixel (x, y) uses bit x & 7 of row y & 7.
using FillPattern = std::array<uint8_t, 8>;

struct TextStyle {
    TextFont font;
    TextDirection direction;
    int size; // 1..10
};

} // namespace platform
