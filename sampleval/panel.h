// The probability-paper panel of the evaluation worksheet: probability lines at
// the heights of the normal quantiles, labelled with 100%*G(u) on the left and
// 100%*(1-G(u)) on the right, a u scale from -3 to 3 beside it, and 13 vertical
// lines for the sample's x axis.
#pragma once

namespace sampleval {

// Draws the panel on the right half of the screen. Expects the settings of a
// freshly opened graphics mode and the colour set, and leaves them so.
void DrawProbabilityPanel();

} // namespace sampleval
