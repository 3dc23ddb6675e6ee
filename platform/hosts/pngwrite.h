// Writes pictures as PNG files (libpng).
#pragma once

#include "platform/graphics/printpalette.h"
#include "platform/host.h"

#include <string>

namespace platform {

// Writes the picture (which must carry its pixels) at its own resolution, in
// the standard palette. Returns false, with the reason in `error`, when the
// file cannot be written.
bool WritePicturePng(const std::string& path, const Picture& picture, std::string& error);

// The same in the screen or the print palette (printpalette.h): on paper a
// text cell's coloured background is a tint, so a text screen is rendered
// again from its cells.
bool WritePicturePng(const std::string& path, const Picture& picture, PaletteChoice palette, std::string& error);

} // namespace platform
