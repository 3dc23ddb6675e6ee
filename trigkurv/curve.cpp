// Plot geometry, reference curve and the step-wise drawing of the curve modules.
#include "trigkurv/curve.h"

#include "mathcore/realfunc.h"
#include "platform/calls/graphicscalls.h"
#include "platform/calls/textcalls.h"
#include "platform/keys/keycodes.h"
#include "trigkurv/curvestate.h"
#include "trigkurv/formulas.h"
#include "trigkurv/graphics.h"
#include "trigkurv/keys.h"

namespace trigkurv {

using mathcore::FromLongInt;
using mathcore::Real6;

namespace {

// The y axis stands three pixels inside the plot area's left edge at 9, so the y tick marks from 9
// to 15 are centred on it.
constexpr int kAxisColumn = 12;

// Computed at each call, because MaxY is 0 until OpenVgaGraphics has run; 479 gives row 239.
int AxisRow() { return MaxY / 2; }

} // namespace

Area PlotArea() { return Area{9, 2 * CharHeight + 15, MaxX - 9, MaxY - 2 * CharHeight - 15}; }

void DrawPlotFrame() { platform::Rectangle(2, 2 * CharHeight + 8, MaxX - 2, MaxY - 2 * CharHeight - 8); }

void DrawAxes() {
    platform::Line(9, AxisRow(), MaxX - 9, AxisRow());
    platform::Line(kAxisColumn, 2 * CharHeight + 15, kAxisColumn, MaxY - 2 * CharHeight - 15);
}

void DrawTicks(Real6 x_scale, Real6 y_scale) {
    const int m = AxisRow();
    // The scale is rounded before it is multiplied, so the marks stand at
    // whole multiples of the rounded scale.
    for (int k = 1; k <= 6; ++k) {
        // A scale of 97.88 rounds to 98, so mark 6 stands at 98 * 6 + 12 = 600.
        const int x = mathcore::Round(x_scale) * k + kAxisColumn;
        platform::Line(x, m - 3, x, m + 3);
    }
    for (int k = 1; k <= 2; ++k) {
        const int y = mathcore::Round(y_scale) * k;
        platform::Line(9, m - y, 15, m - y);
        platform::Line(9, m + y, 15, m + y);
    }
}

int16_t WaitStepKey() {
    for (;;) {
        uint8_t key = platform::ReadKey();
        if (key == platform::kExtendedPrefix)
            key = platform::ReadKey();
        if (key == kEndModuleKey || key == kNextStepKey || key == kNewCurveKey)
            return key;
    }
}

// Only the sum is rounded, so the error does not grow: at 6.8333 pixels a step, 90 steps reach
// 615, where steps rounded to 7 would reach 630. Each call moves the offset on, so call it once
// per point.
int NextCurveColumn() {
    XOffset += StepWidth;
    return OriginX + mathcore::Round(XOffset);
}

namespace {

void DrawReferenceCurve() {
    XOffset = Real6();
    platform::MoveTo(OriginX, OriginY);
    for (int16_t i = 1; i <= StepCount; ++i) {
        const int px = NextCurveColumn();
        platform::LineTo(px, OriginY - SineHeight(i));
    }
}

} // namespace

void SetUpModuleScreen(std::string_view title, int title_offset, int16_t steps, Reference reference) {
    OpenVgaGraphics();
    platform::ClearDevice();
    platform::SetColor(platform::White);
    DrawPlotFrame();
    if (reference == Reference::Drawn)
        DrawAxes();
    WriteAt(MaxX / 2 - title_offset * CharWidth, CharHeight + 2, title);

    OriginX = kAxisColumn;
    OriginY = static_cast<int16_t>(AxisRow());
    StepCount = steps;
    // Whole-number division: 90 steps give 4 degrees, 180 give 2. A count that does not divide 360
    // would end the pass short of a full turn, and 0 is not allowed.
    StepDegrees = static_cast<int16_t>(360 / steps);
    StepWidth = FromLongInt(MaxX - 24) / FromLongInt(StepCount);
    // One pass spans 2 pi, so a width of 615 gives about 97.88 pixels per radian. The heights use
    // the same scale, which keeps both axes in proportion.
    PixelsPerUnit = (FromLongInt(StepCount) * StepWidth) / mathcore::constants::kTwoPi;

    if (reference == Reference::Drawn) {
        DrawTicks(PixelsPerUnit, PixelsPerUnit);
        DrawReferenceCurve();
    }
}

void ShiftOriginIntoPlotArea() {
    const Area area = PlotArea();
    // Column 12 becomes 3. A second call without a new SetUpModuleScreen would shift the origin
    // again.
    OriginX = static_cast<int16_t>(OriginX - area.x1);
    OriginY = static_cast<int16_t>(OriginY - area.y1);
}

int16_t DrawCurveStepwise(Clip clip) {
    StepIndex = 0;
    XOffset = Real6();
    // This only records the colour; the first pass draws in the current one, which
    // ReadCoefficients leaves white.
    DrawColour = platform::White;
    if (clip == Clip::PlotArea) {
        const Area area = PlotArea();
        platform::SetViewPort(area.x1, area.y1, area.x2, area.y2, platform::ClipOn);
    }
    const int start_y = OriginY - StartHeight();
    platform::MoveTo(OriginX, start_y);
    int16_t key = WaitStepKey();
    while (key == kNextStepKey) {
        ++StepIndex;
        // The key press after the last step starts the new pass and also draws its first segment,
        // so press 91 of 90 steps draws step 1.
        if (StepIndex > StepCount) {
            StepIndex = 1;
            XOffset = Real6();
            platform::MoveTo(OriginX, start_y);
            // Counts from 15 down to 1 and then back to white, so colour 0, the background, is not
            // used.
            DrawColour = static_cast<int16_t>(DrawColour - 1);
            if (DrawColour < 1)
                DrawColour = platform::White;
            platform::SetColor(DrawColour);
        }
        const int px = NextCurveColumn();
        platform::LineTo(px, OriginY - StepHeight(StepIndex));
        key = WaitStepKey();
    }
    return key;
}

} // namespace trigkurv
