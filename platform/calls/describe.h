// What a program tells about the figure on its graphics screen, for pupils
// who cannot see it: a short German description and, where there is one, the
// plot area whose curves can be heard. It changes nothing on the screen; the
// hosts that present the screen to assistive technology read it. Opening or
// closing the graphics mode forgets it; a later call replaces it.
#pragma once

#include "platform/graphics/figure.h"

#include <optional>
#include <string_view>

namespace platform {

void DescribeFigure(std::string_view german_utf8, std::optional<PlotArea> plot = std::nullopt);

} // namespace platform
