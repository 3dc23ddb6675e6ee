// What both hand-written writers (plainwriters.h) share: numbers written the
// same in every locale, and rectangles told from other polygons.
#pragma once

#include "platform/export/scene.h"

#include <cstdint>
#include <string>

namespace platform::plain {

// `value` with at most three decimals and no trailing zeros ("12", "0.5", "-3.125").
void AppendNumber(std::string& out, double value);

// Whether polygon k of a fill (points begin..end) is an axis-aligned rectangle;
// then its corners in x1, y1, x2, y2.
bool IsRectangle(const SceneFill& fill, uint32_t begin, uint32_t end, double& x1, double& y1, double& x2, double& y2);

} // namespace platform::plain
