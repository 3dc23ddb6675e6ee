// F1, the animated introduction of sin x: every Space moves the angle on by
// 4 degrees, redraws the curve up to it and shows its sine three times, as the
// red ordinate, as the red line to the y axis and as a bar on the y axis.
#include "trigkurv/modules.h"

#include "platform/calls/graphicscalls.h"
#include "trigkurv/curve.h"
#include "trigkurv/curvestate.h"
#include "trigkurv/entry.h"
#include "trigkurv/figuretext.h"
#include "trigkurv/formulas.h"
#include "trigkurv/graphics.h"
#include "trigkurv/keys.h"

namespace trigkurv {

using platform::Line;
using platform::SetColor;

namespace {

void StartNewCurve() {
    const Area area = PlotArea();
    ClearArea(area.x1, area.y1, area.x2, area.y2);
    StepIndex = 0;
    XOffset = mathcore::Real6();
    DrawColour = platform::White;
    SetColor(platform::White);
    DrawAxes();
    DrawTicks(PixelsPerUnit, PixelsPerUnit);
    platform::MoveTo(OriginX, OriginY);
}

} // namespace

int16_t ModuleSinX() {
    SetUpModuleScreen("Die Sinus - Funktion: sin (x)", 15, 90, Reference::Omitted);
    SetColor(platform::White);
    WriteDrawingKeys();
    SelectCurve(Curve::SinX, {});

    // The marker of the previous step; it keeps its place across n.
    int mx = OriginX;
    int my = OriginY;
    for (;;) {
        StartNewCurve();
        TellSineFigure(0);
        int16_t key = WaitStepKey();
        while (key == kNextStepKey) {
            ++StepIndex;
            if (StepIndex > StepCount) {
                StepIndex = 1;
                DrawColour = static_cast<int16_t>(DrawColour - 1);
                if (DrawColour < 1)
                    DrawColour = platform::White;
            }

            SetColor(platform::Black);
            Line(mx, OriginY, mx, my);
            Line(OriginX - 1, my, mx, my);
            Line(OriginX - 1, OriginY, OriginX - 1, my);
            Line(OriginX + 1, OriginY, OriginX + 1, my);

            SetColor(DrawColour);
            XOffset = mathcore::Real6();
            platform::MoveTo(OriginX, OriginY);
            int px = OriginX;
            int py = OriginY;
            for (int16_t j = 1; j <= StepIndex; ++j) {
                px = NextCurveColumn();
                py = OriginY - StepHeight(j);
                platform::LineTo(px, py);
            }

            SetColor(platform::Red);
            Line(px, OriginY, px, py);
            Line(OriginX - 1, py, px, py);

            // The erasing above cut the axes and ticks.
            SetColor(platform::White);
            DrawAxes();
            DrawTicks(PixelsPerUnit, PixelsPerUnit);

            SetColor(DrawColour);
            Line(OriginX - 1, OriginY, OriginX - 1, py);
            Line(OriginX + 1, OriginY, OriginX + 1, py);

            mx = px;
            my = py;
            TellSineFigure(StepIndex * StepDegrees);
            key = WaitStepKey();
        }
        if (key == kEndModuleKey)
            break;
    }
    platform::CloseGraph();
    return kEndModuleKey;
}

} // namespace trigkurv
