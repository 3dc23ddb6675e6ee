// Renders the text screen into palette-index pixels: 640x400, each cell 8x16
// with the CP437 8x16 font, foreground and background from the attribute
// (bit 7, the blink bit, is ignored: the background stays one of colours 0-7).
// No cursor is drawn; a host that shows one draws it over the picture.
#pragma once

#include "platform/console/textscreen.h"

#include <cstdint>
#include <vector>

namespace platform {

inline constexpr int kTextPixelWidth = 640;
inline constexpr int kTextPixelHeight = 400;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;

// Fills `pixels` (resized to 640x400) with the rendered screen.
void RenderTextScreen(const TextScreen& screen, std::vector<uint8_t>& pixels);
// Renders text row `row` (1..25) into its 16 pixel rows of `pixels`, which
// already has the size of a rendered screen.
void RenderTextRow(const TextScreen& screen, int row, std::vector<uint8_t>& pixels);

} // namespace platform
