// What trigkurv tells about its figures for those who cannot see them
// (platform/calls/describe.h): the formula with its coefficients, the reference
// curve, the scales, and the plot area whose curves can be heard.
#pragma once

#include "trigkurv/formulas.h"

#include <string>

namespace trigkurv {

// The formula of a curve with its coefficients, as German text:
// "y = 2 · sin(x + 30°)".
std::string CurveFormula(Curve curve, const Coefficients& coefficients);

// Tells the figure of a curve module (F2 to F8): the curve just asked for,
// drawn over the reference curve sin x.
void TellCurveFigure(Curve curve, const Coefficients& coefficients);
// F1: sin x drawn up to `degrees`.
void TellSineFigure(int degrees);
// F9: the Lissajous figure with its coefficients (b1, b2, c2).
void TellLissajousFigure(const Coefficients& coefficients);

} // namespace trigkurv
