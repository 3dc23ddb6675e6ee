// The table of sines at whole degrees.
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

} // namespace trigkurv
