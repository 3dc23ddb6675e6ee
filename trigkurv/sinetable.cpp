// The table of sines at whole degrees, and the reduction of angles into it.
#include "trigkurv/sinetable.h"

#include "mathcore/nearest.h"
#include "mathcore/realfunc.h"

namespace trigkurv {

std::array<mathcore::Real6, 361> SineTable;

void FillSineTable() {
    // The same 361 values at every start: computed once a process, so that
    // runs in process after the first (tests, fuzzing) only copy them.
    static const std::array<mathcore::Real6, 361> kSines = [] {
        const mathcore::Real6 radians_per_degree =
            mathcore::NearestReal6("0.01745329251994329576923690768488612713442871888541725456");
        std::array<mathcore::Real6, 361> sines;
        for (int k = 0; k <= 360; ++k)
            sines[static_cast<size_t>(k)] = mathcore::Sin(mathcore::FromLongInt(k) * radians_per_degree);
        return sines;
    }();
    SineTable = kSines;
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
