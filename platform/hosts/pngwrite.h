// Writes pictures as PNG files (libpng): palette images of at most 16 colours
// (4 bits a pixel) for the 16-colour screens, written fast (no filter, quick
// deflate), whole or not at all (platform/files/wholefile.h).
#pragma once

#include "platform/files/wholefile.h"
#include "platform/graphics/printpalette.h"
#include "platform/host.h"

#include <string>

namespace platform {

// Writes the picture (which must carry its pixels) at its own resolution in a
// palette (printpalette.h): on paper a text cell's coloured background is a
// tint, so a text screen is rendered again from its cells. Returns false,
// with the reason in `failure` (EIO for a picture libpng cannot write), when
// the file cannot be written.
bool WritePicturePng(const std::string& path, const Picture& picture, PaletteChoice palette, FileFailure& failure);

} // namespace platform
