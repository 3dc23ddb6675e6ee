// The left half of sampleval's worksheet: the empty class table with its
// headings, the fields for the sample size and the estimates of mu and sigma,
// and the vertical instruction for entering the percentages on the panel.
#pragma once

namespace sampleval {

// Draws the table. Expects the settings of a freshly opened graphics mode
// (DefaultFont at size 1, horizontal, left and top justified, solid lines, copy
// mode) and the colour set; leaves the DefaultFont horizontal.
void DrawEvaluationTable();

} // namespace sampleval
