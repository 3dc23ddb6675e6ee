// What a program says about the figure on its graphics screen, for those who
// cannot see it: a short German description (the formula, the paper and its
// scales) and, where the screen has one, the plot area whose curves can be
// heard (curvetrace.h). Programs tell it through DescribeFigure
// (platform/calls/describe.h); it changes nothing on the screen.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The rectangle of the plot in screen pixels (inclusive) and the pixel row of
// its horizontal axis, the height of the value 0, when it has one.
struct PlotArea {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
    std::optional<int> axis_row;
    bool operator==(const PlotArea&) const = default;
};

struct Figure {
    std::string description; // German, UTF-8; empty: none
    std::optional<PlotArea> plot;
    bool operator==(const Figure&) const = default;
};

} // namespace platform
