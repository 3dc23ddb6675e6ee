// The common screen of the curve modules and the step-wise drawing: frame,
// axes and ticks true to scale over one period 0 to 2 pi, the white reference
// curve sin x and the drawing keys. The curve state they set up and draw with
// is in curvestate.h.
#pragma once

#include "mathcore/real6.h"

#include <cstdint>
#include <string_view>

namespace trigkurv {

struct Area {
    int x1, y1, x2, y2;
};
// The inside of the frame without its margin.
Area PlotArea();

void DrawPlotFrame();
void DrawAxes();
// Tick marks at 1 to 6 radians on the x axis and at +-1, +-2 on the y axis.
void DrawTicks(mathcore::Real6 x_scale, mathcore::Real6 y_scale);

// Reads keys until Esc, Space or n; an extended key counts by its scan code.
int16_t WaitStepKey();

enum class Reference { Drawn, Omitted };

// Opens the graphics, draws frame and title and sets origin and scale for N
// steps a pass. With Reference::Drawn also the axes, the ticks and the
// reference curve sin x (F1 draws its axes itself).
void SetUpModuleScreen(std::string_view title, int title_offset, int16_t steps, Reference reference);

// Moves the origin into the coordinates of the plot area, for the modules that
// draw in it clipped.
void ShiftOriginIntoPlotArea();

// Adds a step width to XOffset and gives the column of the new curve point.
int NextCurveColumn();

enum class Clip { PlotArea, None };

// Draws the curve selected with SelectCurve one segment per Space, a new pass
// in the next lower colour after every N steps, and gives the key that ended
// it: n or Esc.
int16_t DrawCurveStepwise(Clip clip);

} // namespace trigkurv
