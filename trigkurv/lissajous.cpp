// F9, Lissajous figures X = sin(b1 t), Y = sin(b2 t + c2), centred on the
// screen with their own axes and scales, one degree of t per Space; a pass of
// 360 steps closes the figure and the next pass goes over it in the next colour.
#include "trigkurv/modules.h"

#include "platform/calls/graphicscalls.h"
#include "trigkurv/curve.h"
#include "trigkurv/curvestate.h"
#include "trigkurv/entry.h"
#include "trigkurv/figuretext.h"
#include "trigkurv/graphics.h"
#include "trigkurv/keys.h"
#include "trigkurv/sinetable.h"

namespace trigkurv {

using mathcore::FromLongInt;
using mathcore::Real6;
using mathcore::Round;

namespace {

// Whole b1 and b2 bring both sines back to their start after 360 degrees, which closes the figure;
// c2 only shifts the phase and may be anything. The columns 3, 13 and 23 lie directly behind the
// three labels.
constexpr EntryForm kLissajousForm{
    Prompts::Lissajous,
    "b1=       b2=       c2=",
    "ACHTUNG: b1,b2(ganzzahlig)>0;Winkel in Grad",
    3,
    {EntryField{3, Rule::PositiveWhole}, EntryField{13, Rule::PositiveWhole}, EntryField{23, Rule::Any}}};

Real6 AmplitudeX;
Real6 AmplitudeY;
Real6 B1;
Real6 B2;
Real6 C2;

// The angle in 0 to 360, by Real6 steps of 360.
Real6 Reduced(Real6 angle) {
    static const Real6 kFullTurn = FromLongInt(360);
    // Exactly 360 is kept, since the sine look-up covers 0 to 360: 725 gives 5, 720 gives 360 and
    // -30 gives 330.
    while (angle > kFullTurn)
        angle = angle - kFullTurn;
    while (angle < Real6())
        angle = angle + kFullTurn;
    return angle;
}

struct Point {
    int x, y;
};

// The products are formed in Real6 and reduced before rounding, so the table index stays within 0
// to 360. With b1 = 2 and t = 45 the angle is 90, its sine 1, and x = 319 + 213 = 532.
Point PointOf(int16_t t) {
    const Real6 u = Reduced(FromLongInt(t) * B1);
    const Real6 w = Reduced(FromLongInt(t) * B2 + C2);
    return Point{OriginX + Round(SineOfDegrees(Round(u)) * AmplitudeX),
                 OriginY - Round(SineOfDegrees(Round(w)) * AmplitudeY)};
}

void MoveToPoint(int16_t t) {
    const Point p = PointOf(t);
    platform::MoveTo(p.x, p.y);
}

void DrawAxesAndBox() {
    platform::SetColor(platform::White);
    platform::Line(9, OriginY, MaxX - 9, OriginY);
    platform::Line(OriginX, 2 * CharHeight + 12, OriginX, MaxY - 2 * CharHeight - 12);
    platform::SetColor(platform::Red);
    const int ax = Round(AmplitudeX);
    const int ay = Round(AmplitudeY);
    // No sine exceeds 1, so the amplitudes bound the figure and the curve stays within this box.
    platform::Rectangle(OriginX - ax, OriginY - ay, ax + OriginX, ay + OriginY);
}

} // namespace

int16_t ModuleLissajous() {
    OpenVgaGraphics();
    platform::ClearDevice();
    platform::SetColor(platform::White);
    DrawPlotFrame();
    WriteAt(MaxX / 2 - 26 * CharWidth, CharHeight + 2, "LISSAJOUS - Figuren:   X: sin(b1*t)  Y: sin(b2*t+c2)");
    OriginX = static_cast<int16_t>(MaxX / 2);
    OriginY = static_cast<int16_t>(MaxY / 2);
    AmplitudeX = FromLongInt(MaxX) / FromLongInt(3);
    // This is half the height of the plot area, which leaves 2 * CharHeight + 15 pixels free at
    // the top and bottom.
    AmplitudeY = FromLongInt(MaxY - 4 * CharHeight - 30) / FromLongInt(2);

    // Starting with the new-curve key makes the first round ask for coefficients just as later
    // ones do.
    int16_t key = kNewCurveKey;
    while (key == kNewCurveKey) {
        // Clears from one pixel inside the frame, so frame and title survive and are drawn only
        // once per module start.
        ClearArea(3, 2 * CharHeight + 9, MaxX - 3, MaxY - 2 * CharHeight - 9);
        ClearArea(0, InputRow(), MaxX, MaxY);
        DrawAxesAndBox();
        const auto values = ReadCoefficients(kLissajousForm);
        B1 = values[0];
        B2 = values[1];
        C2 = values[2];
        TellLissajousFigure(values);

        int16_t t = 0;
        DrawColour = platform::White;
        MoveToPoint(0);
        key = WaitStepKey();
        while (key == kNextStepKey) {
            ++t;
            if (t > 360) {
                // Moves back without drawing before step 1, so press 361 draws the first segment
                // of the next pass.
                MoveToPoint(0);
                t = 1;
                DrawColour = static_cast<int16_t>(DrawColour - 1);
                if (DrawColour < 1)
                    DrawColour = platform::White;
                platform::SetColor(DrawColour);
            }
            const Point p = PointOf(t);
            platform::LineTo(p.x, p.y);
            key = WaitStepKey();
        }
    }
    platform::CloseGraph();
    // The loop is left only with Esc, since WaitStepKey gives no keys but Space, n and Esc.
    return kEndModuleKey;
}

} // namespace trigkurv
