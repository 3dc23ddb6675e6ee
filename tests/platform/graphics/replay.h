// Replays a display list pixel by pixel as the exporter does, independently of
// the surface that recorded it: the base, then every item with its colour,
// write mode and clip rectangle. On a list that recorded everything this gives
// the framebuffer.
#pragma once

#include "platform/graphics/displaylist.h"

#include <cstdint>
#include <vector>

namespace exporttest {

std::vector<uint8_t> ReplayPixels(const platform::DisplayList& list);

} // namespace exporttest
