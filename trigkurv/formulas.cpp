// The start point and step value of each curve module. Every operation is a
// Real6 operation in the order of the formula; every sine is a look-up in
// SineTable at a whole degree.
#include "trigkurv/formulas.h"

#include "trigkurv/curvestate.h"
#include "trigkurv/sinetable.h"

namespace trigkurv {

using mathcore::FromLongInt;
using mathcore::Real6;
using mathcore::Round;

namespace {

Curve Selected = Curve::SinX;
Coefficients K{};
int32_t Phase = 0;       // C of F3 and F6: the phase reduced to 0..360 degrees
int32_t SecondPhase = 0; // C2 of F8: rounded, not reduced

// Whole degrees of a Real6 angle, reduced for the table.
int32_t Degrees(Real6 angle) { return ReduceDegrees(Round(angle)); }

} // namespace

void SelectCurve(Curve curve, const Coefficients& coefficients) {
    Selected = curve;
    K = coefficients;
    Phase = 0;
    SecondPhase = 0;
    if (curve == Curve::SinXPlusC)
        Phase = ReduceDegrees(Round(K[0]));
    else if (curve == Curve::GeneralSine)
        Phase = ReduceDegrees(Round(K[2]));
    else if (curve == Curve::ProductOfSines)
        SecondPhase = Round(K[1]);
}

int32_t StartHeight() {
    const Real6 p = PixelsPerUnit;
    switch (Selected) {
    case Curve::SinXPlusC: return Round(p * SineOfDegrees(Phase));
    case Curve::SinXPlusD: return Round(K[0] * p);
    case Curve::GeneralSine: return Round((p * SineOfDegrees(Phase)) * K[0]);
    case Curve::SinX:
    case Curve::ASinX:
    case Curve::SinBX:
    case Curve::SumOfSines:
    case Curve::ProductOfSines: break;
    }
    return 0;
}

int32_t StepHeight(int16_t i) {
    const Real6 p = PixelsPerUnit;
    const int32_t x = Round(StepAngle(i)); // a multiple of D up to 360
    switch (Selected) {
    case Curve::SinX: return Round(p * SineOfDegrees(x));
    case Curve::ASinX: return Round((p * SineOfDegrees(x)) * K[0]);
    case Curve::SinXPlusC: return Round(p * SineOfDegrees(ReduceDegrees(Phase + x)));
    case Curve::SinXPlusD: return Round((SineOfDegrees(x) + K[0]) * p);
    case Curve::SinBX: return Round(p * SineOfDegrees(Degrees(StepAngle(i) * K[0])));
    case Curve::GeneralSine:
        return Round((p * SineOfDegrees(Degrees(FromLongInt(Phase) + StepAngle(i) * K[1]))) * K[0]);
    case Curve::SumOfSines:
        // Two terms rounded separately.
        return Round((p * SineOfDegrees(Degrees(StepAngle(i) * K[1]))) * K[0]) +
               Round(p * SineOfDegrees(Degrees(StepAngle(i) * K[2])));
    case Curve::ProductOfSines:
        return Round(((p * SineOfDegrees(x)) * SineOfDegrees(ReduceDegrees(SecondPhase + x))) * K[0]);
    }
    return 0;
}

int32_t SineHeight(int16_t i) { return Round(PixelsPerUnit * SineOfDegrees(Round(StepAngle(i)))); }

} // namespace trigkurv
