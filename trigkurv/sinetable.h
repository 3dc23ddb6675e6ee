// The sines of the whole degrees 0 to 360, from which every curve of trigkurv
// takes its values: no curve computes a sine while it draws.
#pragma once

#include "mathcore/real6.h"

#include <array>
#include <cstdint>

namespace trigkurv {

// SineTable[k] = sin(k degrees), filled once by FillSineTable.
extern std::array<mathcore::Real6, 361> SineTable;

// SineTable[k] := Sin(k * r) with r the Real6 nearest to pi/180.
void FillSineTable();

// The equivalent angle in 0 to 360: a positive multiple of 360 gives 360, a
// negative one 0.
int32_t ReduceDegrees(int32_t degrees);

// The sine of a whole number of degrees, from the table; the caller guarantees
// 0 <= degrees <= 360.
mathcore::Real6 SineOfDegrees(int32_t degrees);

} // namespace trigkurv
