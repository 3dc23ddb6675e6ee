// Draws a scene with cairo, in device pixels: the caller's transformation puts
// the picture where it belongs on the target surface.
#pragma once

#include "platform/export/scene.h"

#include <cairo.h>

namespace platform {

// The family the characters of a text screen are drawn in.
inline constexpr const char* kTextScreenFont = "DejaVu Sans Mono";

void DrawScene(cairo_t* cr, const Scene& scene);

} // namespace platform
