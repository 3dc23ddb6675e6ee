// The curve state and the step angle.
#include "trigkurv/curvestate.h"

#include "platform/calls/graphicscalls.h"

namespace trigkurv {

using mathcore::FromLongInt;
using mathcore::Real6;

int16_t StepCount = 90;
int16_t StepDegrees = 4;
Real6 StepWidth;
Real6 PixelsPerUnit;
int16_t OriginX = 0;
int16_t OriginY = 0;
int16_t StepIndex = 0;
Real6 XOffset;
int16_t DrawColour = platform::White;

Real6 StepAngle(int16_t i) { return FromLongInt(i) * FromLongInt(StepDegrees); }

} // namespace trigkurv
