// Writes pictures as PNG files (libpng).
#pragma once

#include "platform/host.h"

#include <string>

namespace platform {

// Writes the picture (which must carry its pixels) at its own resolution, in
// the standard palette. Returns false, with the reason in `error`, when the
// file cannot be written.
bool WritePicturePng(const std::string& path, const Picture& picture, std::string& error);

} // namespace platform
