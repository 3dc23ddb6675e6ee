// The table of sines at whole degrees, and the reduction of angles into it.
#include "trigkurv/sinetable.h"

#include "mathcore/nearest.h"
#include "mathcore/realfunc.h"

namespace trigkurv {

std::array<mathcore::Real6, 361> SineTable;

void FillSineTable() {
    static const mathcore::Real6 kRadiansPerDegree =
        mathcore::NearestReal6("0.01745329251994329576923690768488612713442871888541725456");
    for (int k = 0; k <= 360; ++k)
        SineTable[static_cast<size_t>(k)] = mathcore::Sin(mathcore::FromLongInt(k) * kRadiansPerDegree);
}

int32_t ReduceDegrees(int32_t degrees) {
    // The same as subtracting or adding 360 until the angle lies in 0 to 360,
    // without a loop as long as the angle.
    if (degrees > 360)
        return (degrees - 1) % 360 + 1;
    if (degrees < 0) {
        const int32_t rest = degrees % 360;
        return rest == 0 ? 0 : rest + 360;
    }
    return degrees;
}

mathcore::Real6 SineOfDegrees(int32_t degrees) { return SineTable.at(static_cast<size_t>(degrees)); }

} // namespace trigkurv
