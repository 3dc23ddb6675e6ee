// The mathematics and the drawing of one stage. Each formula is one extended
// expression, evaluated left to right as written, narrowed where it is stored.
#include "linode/field.h"

#include "linode/plot.h"
#include "linode/strokefont.h"
#include "platform/calls/graphicscalls.h"

#include <cmath>

namespace linode {

uint8_t CaseNo = 0;
Stored CValue;
FixedDrawing StageDrawing = FixedDrawing::Full;

namespace {

// Close to pi/4 and 1/sqrt(2): Sin(x + pi/4) / sqrt(2) is (sin x + cos x) / 2.
const Ext kQuarterPi = 0.78539816L;
const Ext kHalfSqrt2 = 0.70710678L;

const Ext kHeaderWidth = 0.135L;
const Ext kHeaderHeight = 0.19L;
const Ext kLabelSize = 0.12L;

void HeaderText(const char* text, Ext height = kHeaderHeight) { PlotText(text, 0, kHeaderWidth, height, 0); }

void Label(Ext x, Ext y, const char* text) {
    PlotMove(x, y);
    PlotText(text, 0, kLabelSize, kLabelSize, 0);
}

} // namespace

// The sum is formed in extended precision and narrowed once, on return. The default branch serves
// CaseNo 4, as it does in Solution and DrawHeader.
Stored Slope(Stored x, Stored y) {
    switch (CaseNo) {
    case 0: return y;
    case 1: return x + y;
    case 2: return x * x + y;
    case 3: return ExtExp(x) + y;
    default: return ExtSin(x) + y;
    }
}

// Each branch is c times e^x plus one solution of the full equation, so its derivative equals
// Slope at the same point. With CaseNo 1, c = 1 and x = 0 the value is 1 - 0 - 1 = 0, the
// derivative is 1 - 1 = 0, and Slope gives 0 + 0 = 0.
Stored Solution(Stored x) {
    const Stored c = CValue;
    switch (CaseNo) {
    case 0: return c * ExtExp(x);
    case 1: return c * ExtExp(x) - x - 1;
    case 2: return c * ExtExp(x) - x * x - x * 2 - 2;
    // e^x already solves y' = y, so no constant multiple of it can produce the forcing term e^x;
    // the extra factor x does.
    case 3: return (c + x) * ExtExp(x);
    default: return c * ExtExp(x) - ExtSin(x + kQuarterPi) * kHalfSqrt2;
    }
}

void DrawHeader() {
    PlotMove(-4, 3.5L);
    if (StageDrawing == FixedDrawing::Full)
        HeaderText("Gew. lin. Differentialgleichung 1.Ordnung    ");
    HeaderText("y' - y = ");
    switch (CaseNo) {
    case 0: HeaderText("0"); break;
    case 1: HeaderText("x"); break;
    case 2:
        HeaderText("x");
        // Puts the exponent 0.2 units above the baseline at 3.5.
        PlotMove(3.4L, 3.7L);
        HeaderText("2", 0.1L);
        break;
    case 3:
        HeaderText("e");
        PlotMove(3.4L, 3.7L);
        HeaderText("x", 0.1L);
        break;
    default: HeaderText("sin x"); break;
    }
}

void DrawCoordinateAxes() {
    PlotMove(-3.125L, 0);
    // The negative half is drawn towards the origin because PlotAxis starts at the current point.
    PlotLine(0, 0);
    PlotAxis(0, 3.125L, 1);
    Label(1, 0.075L, "1");
    Label(3.25L, 0.1L, "x");

    PlotMove(0, -3.125L);
    PlotLine(0, 0);
    PlotAxis(90, 3, 1);
    Label(0.075L, 0.95L, "1");
    Label(0.1L, 3.125L, "y");
}

void DrawDirectionField() {
    platform::OutTextXY(0, 90, "Richtungsfeld:");
    // Both spacings add up without rounding, so the marks at exactly 3 are still drawn before the
    // loops end.
    const Ext spacing = StageDrawing == FixedDrawing::Full ? Ext(0.25L) : Ext(3);
    Stored x = -3;
    do {
        Stored y = -3;
        do {
            const Stored m = Slope(x, y);
            // The vector (1, m) has length r, so dividing by r makes the marks equally long at
            // every slope: m = 0.75 gives r = 1.25, dx = 0.1 and dy = 0.075, a half mark of 0.125.
            const Stored r = ExtSqrt(m * m + 1);
            Stored dx = 0.125L / r;
            Stored dy = m * 0.125L / r;
            if (dy < 0) {
                dx = -dx;
                dy = -dy;
            }
            PlotMove(x - dx, y - dy);
            PlotLine(x + dx, y + dy);
            y = y + spacing;
        } while (!(y > 3));
        x = x + spacing;
    } while (!(x > 3));
}

void DrawSolution(Stored c) {
    if (ExtAbs(c) >= 100)
        return;
    Stored x = -3;
    Stored y = Solution(x);
    PlotMove(x, y);
    do {
        x = x + 0.125L;
        y = Solution(x);
        PlotLine(x, y);
        if (x > 3)
            return;
    } while (!(ExtAbs(y) > 5000));
}

} // namespace linode
