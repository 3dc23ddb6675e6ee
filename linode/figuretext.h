// What linode tells about a stage's figure for those who cannot see it
// (platform/calls/describe.h): the equation, its general solution, what is drawn
// (axes, direction field, the particular solutions for the constants typed so
// far) and the plot area whose solution curves can be heard.
#pragma once

#include <string>
#include <vector>

namespace linode {

// The equation of case CaseNo and its general solution, as German text.
std::string StageEquation();

// Tells the stage's figure; `constants` are the values of C whose solutions
// are drawn, as typed.
void TellStageFigure(const std::vector<std::string>& constants);

} // namespace linode
