// The state of the running curve module: steps and step angle, scale, origin,
// the step reached, the x offset and the drawing colour. The module screen
// (curve.h) sets it up, the formulas (formulas.h) compute from it, and the
// modules draw with it.
#pragma once

#include "mathcore/real6.h"

#include <cstdint>

namespace trigkurv {

extern int16_t StepCount;   // N, the steps of one pass: 90 or 180
extern int16_t StepDegrees; // D = 360 / N
extern mathcore::Real6 StepWidth;
extern mathcore::Real6 PixelsPerUnit;
extern int16_t OriginX;
extern int16_t OriginY;
extern int16_t StepIndex;
extern mathcore::Real6 XOffset;
extern int16_t DrawColour;

// The angle of step i in degrees, i * D as a Real6 product.
mathcore::Real6 StepAngle(int16_t i);

} // namespace trigkurv
