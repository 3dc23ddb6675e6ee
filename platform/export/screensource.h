// What a written-out screen is made from, as plain values: which of the two
// screens is shown, the text screen, and for graphics the display list, the
// framebuffer's pixels, whether the mode is monochrome and its palette map.
#pragma once

#include "platform/console/textscreen.h"
#include "platform/graphics/displaylist.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

enum class ShownScreen : uint8_t { Text, Graphics };

struct ScreenSource {
    ShownScreen shown = ShownScreen::Text;
    const TextScreen* text = nullptr; // needed when the text screen is shown
    // Needed when graphics is shown. The display list has the mode's size;
    // `pixels` (width x height pixel values, rows top first) are the framebuffer's,
    // for raster output only.
    const DisplayList* graphics = nullptr;
    const uint8_t* pixels = nullptr;
    bool monochrome = false;
    std::array<uint8_t, 16> palette_map{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    std::string_view title; // the document's title; may be empty
};

} // namespace platform
