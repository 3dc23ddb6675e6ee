// The common screen of the curve modules and the step-wise drawing: frame,
// axes and ticks true to scale over one period 0 to 2 pi, the white reference
// curve sin x, the drawing keys, and the reduction of angles into 0 to 360.
#pragma once

#include "mathcore/real6.h"

#include <cstdint>
#include <string_view>

namespace trigkurv {

// Curve state of the running module.
extern int16_t StepCount;   // N, the steps of one pass: 90 or 180
extern int16_t StepDegrees; // D = 360 / N
extern mathcore::Real6 StepWidth;
extern mathcore::Real6 PixelsPerUnit;
extern int16_t OriginX;
extern int16_t OriginY;
extern int16_t StepIndex;
extern mathcore::Real6 XOffset;
extern int16_t DrawColour;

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

// The equivalent angle in 0 to 360: a positive multiple of 360 gives 360, a
// negative one 0.
int32_t ReduceDegrees(int32_t degrees);

// The angle of step i in degrees, i * D as a Real6 product.
mathcore::Real6 StepAngle(int16_t i);
// SineTable at a whole degree; the caller guarantees 0 <= degrees <= 360.
mathcore::Real6 S(int32_t degrees);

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
