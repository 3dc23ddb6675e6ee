// The sines of the whole degrees 0 to 360, from which every curve of trigkurv
// takes its values: no curve computes a sine while it draws.
#pragma once

#include "mathcore/real6.h"

#include <array>

namespace trigkurv {

// SineTable[k] = sin(k degrees), filled once by FillSineTable.
extern std::array<mathcore::Real6, 361> SineTable;

// SineTable[k] := Sin(k * r) with r the Real6 nearest to pi/180.
void FillSineTable();

} // namespace trigkurv
