// The plot unit: drawing in world coordinates on a page of 40 x 28 cm (4000 x
// 2800 units of 0.1 mm) that covers the graphics screen. World points pass
// through the user transformations (scale, translate, rotate, slant, collected
// lazily) and the device matrix (window to viewport), are clipped against the
// clip rectangle and go to the screen as absolute moves and relative steps.
//
// Device units are pixels counted from the bottom left corner, y upwards; only
// the device primitives (device.h) flip y for the screen. All state lives in one
// global record, Plot.
#pragma once

#include "linode/extended.h"

#include <array>
#include <cstdint>

namespace linode {

// An affine map as three rows (m0, m1), (m2, m3), (m4, m5): (x, y) goes to
// (x*m0 + y*m2 + m4, x*m1 + y*m3 + m5).
struct PlotMatrix {
    std::array<Stored, 6> m;
};

PlotMatrix IdentityMatrix();
// A applied first, then B; each element one extended expression.
PlotMatrix MatrixProduct(const PlotMatrix& a, const PlotMatrix& b);

// Whether the combined matrix must be formed again before the next point.
enum class Combined { Current, Stale };

struct PlotState {
    int16_t max_x = 0, max_y = 0; // GetMaxX, GetMaxY
    Stored xs, ys;                // device units per page unit
    Stored wx1, wx2, wy1, wy2;    // window: world left, right, bottom, top
    Stored vx1, vx2, vy1, vy2;    // viewport and clip rectangle, device units
    PlotMatrix device;            // D: window to viewport
    PlotMatrix user;              // U: the user transformations in force
    PlotMatrix pending;           // P: given since the last transformed point
    PlotMatrix combined;          // K = U x D
    Combined combined_state = Combined::Stale;
    Stored world_x, world_y;   // the world point transformed last
    Stored device_x, device_y; // target of the last move or line, unclipped
    int16_t line_mode = 1;     // 0 pen up, 1 solid lines
    int16_t graph_driver = 0, graph_mode = 0;
};

extern PlotState Plot;

struct DevicePoint {
    Stored x, y;
};

// Opens the graphics screen and resets the whole state: window 0..40 x 0..28,
// viewport the whole page, no user transformation, pen down, at world (0, 0).
// Ends the program with exit code 0 when a built-in driver cannot be registered.
void PlotStart();
void PlotEnd();

// Pen 0 sets the background colour, any other pen the drawing colour; only on
// EGA and VGA, elsewhere everything is drawn in the default colours.
void PlotPen(int16_t pen, int16_t colour);

// The viewport in page units; recomputes the device matrix from the window.
void PlotViewport(int16_t px1, int16_t py1, int16_t px2, int16_t py2);
// Narrows the clip rectangle to the device image of the world rectangle and
// makes it the window, without changing the mapping. Leaves the current world
// point at (x2, y2) and does not move the device: the caller's next drawing
// starts with PlotMove.
void PlotClipWindow(Stored x1, Stored y1, Stored x2, Stored y2);

// Transformations, applied to a point in call order before those in force.
void PlotScale(Stored sx, Stored sy);
// Translate(0, 0) translates to the current world point.
void PlotTranslate(Stored tx, Stored ty);
void PlotRotate(Stored degrees);
// x is shifted by y * tan(angle); the caller keeps the angle away from +-90.
void PlotSlant(Stored degrees);
void PlotSave(PlotMatrix& saved);
void PlotRestore(const PlotMatrix& saved);

// The device image of a world point; it becomes the current world point.
DevicePoint PlotTransform(Stored x, Stored y);

void PlotMove(Stored x, Stored y);
void PlotLine(Stored x, Stored y);

// An axis from the current world point: `length` along `degrees`, an arrowhead
// 0.4 long and 0.1 wide beyond it, ticks 0.1 across every `spacing` (none for
// spacing <= 0) short of the end. The current world point is the start again.
void PlotAxis(Stored degrees, Stored length, Stored spacing);

// Degrees to radians as the unit does it (the product is stored).
inline const Ext kRadiansPerDegree = 0.017453293L;

} // namespace linode
