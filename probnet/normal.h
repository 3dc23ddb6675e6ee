// The standard normal distribution function G(u) and its inverse, as fixed
// polynomial and rational approximations evaluated in Real6 (Abramowitz and
// Stegun, formulas 26.2.17 and 26.2.23). Both are pure functions; every step is
// one Real6 operation in a fixed order, so the results are determined to the bit.
#pragma once

#include "mathcore/real6.h"

namespace probnet {

// G(x) = P(U <= x) for a standard normal U, with an absolute error below about
// 1e-7. Meant for -3 <= x <= 3, where the programs use it; G(0) is not exactly
// 0.5, since x = 0 is evaluated like any other argument.
mathcore::Real6 NormalCdf(mathcore::Real6 x);

// The u with G(u) ~ p, truncated toward zero to a multiple of 0.001 (for
// p = 0.1: -1.281). p = 0.5 gives exactly 0. The caller guarantees 0 < p < 1;
// any other p ends the program with the runtime error 207 (invalid operation).
mathcore::Real6 NormalQuantile(mathcore::Real6 p);

} // namespace probnet
