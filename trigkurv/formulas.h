// The curves of the modules F1 to F8: the height of the start point and of the
// point of step i above the origin, in pixels.
#pragma once

#include "mathcore/real6.h"

#include <array>
#include <cstdint>

namespace trigkurv {

enum class Curve { SinX, ASinX, SinXPlusC, SinXPlusD, SinBX, GeneralSine, SumOfSines, ProductOfSines };

// The coefficients in the order the module asks for them: a (F2), c (F3),
// d (F4), b (F5), a b c (F6), a1 b1 b2 (F7), a c2 (F8).
using Coefficients = std::array<mathcore::Real6, 3>;

// Selects the curve for StartHeight and StepHeight and derives its phase in
// whole degrees.
void SelectCurve(Curve curve, const Coefficients& coefficients);

// Heights for the curve state of curvestate.h (PixelsPerUnit, StepDegrees).
int32_t StartHeight();
int32_t StepHeight(int16_t i);

// The height of sin x at step i, for the reference curve.
int32_t SineHeight(int16_t i);

} // namespace trigkurv
