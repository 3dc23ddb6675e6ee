// The curves drawn in a plot area, column by column, for hearing them
// (curvesound.h). A curve is a polyline of the display list: lines drawn one
// after the other, each starting where the one before ended (MoveTo and
// LineTo), of at least kMinSegments segments, across at least an eighth of
// the plot's width, and oblique over at least a quarter of that width. That
// leaves out what surrounds a curve: axes (also with their ticks and arrow
// heads drawn in one go), grids, frames, the marks of a direction field, the
// right-angled paths of a reading aid. Lines that a
// later bar or clear covers wholly are gone from the screen and left out.
#pragma once

#include "platform/graphics/figure.h"

#include <vector>

namespace platform {

class DisplayList;

struct CurveTrace {
    // At most this many curves are heard at one column.
    static constexpr size_t kMaxVoices = 4;
    static constexpr int kMinSegments = 3;

    PlotArea area;
    // One entry a pixel column from area.x1 to area.x2: the pixel rows of the
    // curves there, top first; empty where no curve is in the plot.
    std::vector<std::vector<int>> columns;

    bool empty() const;
};

CurveTrace TraceCurves(const DisplayList& list, const PlotArea& area);

} // namespace platform
