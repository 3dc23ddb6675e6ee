// linode: the linear differential equation of the first order y' - y = g(x)
// for five forcing terms. After the title screen the user picks a case from a
// menu; each stage then shows the axes and the direction field in graphics
// mode and draws a particular solution for every constant C typed in, until C
// is 999 (also Esc or a text that is not a number), and returns to the menu.
#include "linode/linode.h"

#include "linode/entry.h"
#include "linode/field.h"
#include "linode/figuretext.h"
#include "linode/menu.h"
#include "linode/plot.h"
#include "platform/calls/graphicscalls.h"
#include "platform/console/cp437.h"

#include <algorithm>
#include <string>
#include <vector>

namespace linode {

namespace {

constexpr int16_t kBackgroundPen = 0, kFieldPen = 1, kAxesPen = 2, kSolutionPen = 3;

void RunStage() {
    PlotStart();
    PlotPen(kBackgroundPen, platform::Black);
    PlotScale(4, 4);
    PlotTranslate(21, 12.5L);
    PlotPen(kAxesPen, platform::LightCyan);
    DrawHeader();
    DrawCoordinateAxes();
    PlotClipWindow(-3, -3, 3, 3);
    PlotPen(kFieldPen, platform::LightGreen);
    DrawDirectionField();
    PlotPen(kSolutionPen, platform::LightRed);
    InputText.assign(1, '?');
    const std::string prompt = platform::Cp437("Spez.Lösung C = ");
    std::vector<std::string> constants;
    TellStageFigure(constants);
    do {
        ReadRealField(0, int16_t(platform::GetMaxY() - 60), prompt, CValue);
        DrawSolution(CValue);
        if (CValue != 999 && ExtAbs(CValue) < 100) {
            const std::string typed = platform::Cp437ToUtf8(InputText);
            constants.push_back(typed.substr(std::min(typed.size(), typed.find_first_not_of(' '))));
            TellStageFigure(constants);
        }
    } while (CValue != 999);
    PlotEnd();
}

} // namespace

void Main() {
    ShowTitle();
    for (;;) {
        ChooseCase();
        RunStage();
    }
}

} // namespace linode
