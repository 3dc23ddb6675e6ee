// The plot unit: page, window, viewport, the lazily combined matrices, clipping
// and the conversion of moves and lines into device primitives.
#include "linode/plot.h"

#include "linode/device.h"
#include "platform/calls/exit.h"
#include "platform/calls/graphicscalls.h"

#include <cmath>

namespace linode {

PlotState Plot;

namespace {

// 4000 by 2800 tenths of a millimetre match the 40 by 28 window of PlotStart, so one page unit is
// 1 cm.
constexpr int16_t kPageWidth = 4000; // 0.1 mm
constexpr int16_t kPageHeight = 2800;

// Cohen-Sutherland outcode bits.
constexpr unsigned kLeft = 1, kRight = 2, kBelow = 4, kAbove = 8;

PlotMatrix MakeMatrix(Ext m0, Ext m1, Ext m2, Ext m3, Ext m4, Ext m5) { return PlotMatrix{{m0, m1, m2, m3, m4, m5}}; }

// U := P x U; K := U x D; P := identity.
void Flush() {
    // The order matters: combined needs the new user matrix, and pending is cleared last so that
    // it is not applied a second time. Pending stands on the left, so newer transformations act on
    // a point before the older user matrix.
    Plot.user = MatrixProduct(Plot.pending, Plot.user);
    Plot.combined = MatrixProduct(Plot.user, Plot.device);
    Plot.pending = IdentityMatrix();
    Plot.combined_state = Combined::Current;
}

// Between two flushes, transformations act in the order of the calls: PlotScale(4, 4) and then
// PlotTranslate(21, 12.5) map x to 4x + 21.
void Append(const PlotMatrix& x) {
    Plot.pending = MatrixProduct(Plot.pending, x);
    Plot.combined_state = Combined::Stale;
}

// The device matrix from window and viewport.
void UpdateDeviceMatrix() {
    // Divides by the window's extent, so the window must be set, with different ends, beforehand.
    // With max_x = 639 the full page gives sx = 639 / 40 = 15.975.
    const Stored sx = (Plot.vx2 - Plot.vx1) / (Plot.wx2 - Plot.wx1);
    const Stored sy = (Plot.vy2 - Plot.vy1) / (Plot.wy2 - Plot.wy1);
    const Stored ox = Plot.vx1 - Plot.wx1 * sx;
    const Stored oy = Plot.vy1 - Plot.wy1 * sy;
    Plot.device = MakeMatrix(sx, 0, 0, sy, ox, oy);
    Plot.combined_state = Combined::Stale;
}

// Points on the border count as inside, so an end that was clipped onto a border loses that bit.
unsigned Outcode(Ext x, Ext y) {
    unsigned code = 0;
    if (x < Plot.vx1)
        code |= kLeft;
    else if (x > Plot.vx2)
        code |= kRight;
    if (y < Plot.vy1)
        code |= kBelow;
    else if (y > Plot.vy2)
        code |= kAbove;
    return code;
}

bool Inside(const DevicePoint& p) { return Outcode(p.x, p.y) == 0; }

// Clips the segment to the clip rectangle and sends what is left as a relative
// step; a start point that had to be moved onto the border gets an absolute
// move first. A start point inside is where the previous command left the device.
void ClipAndDraw(Stored x1, Stored y1, Stored x2, Stored y2) {
    unsigned c1 = Outcode(x1, y1);
    unsigned c2 = Outcode(x2, y2);
    const unsigned start_code = c1;
    while (c1 != 0 || c2 != 0) {
        // Both ends lie beyond the same border, so no part of the segment is visible.
        if ((c1 & c2) != 0)
            return;
        // One end moves to one border per pass. In a rectangle from 0 to 10, (-5, 0)-(15, 20)
        // becomes (0, 5)-(15, 20), then (0, 5)-(10, 15), then (0, 5)-(5, 10).
        const unsigned c = c1 != 0 ? c1 : c2;
        Stored x, y;
        if (c & kLeft) {
            x = Plot.vx1;
            // The other end does not share this outcode bit, or the loop would have returned, so
            // the divisor is not zero. The same holds for the other three borders.
            y = y1 + (y2 - y1) * (Plot.vx1 - x1) / (x2 - x1);
        } else if (c & kRight) {
            x = Plot.vx2;
            y = y1 + (y2 - y1) * (Plot.vx2 - x1) / (x2 - x1);
        } else if (c & kBelow) {
            y = Plot.vy1;
            x = x1 + (x2 - x1) * (Plot.vy1 - y1) / (y2 - y1);
        } else {
            y = Plot.vy2;
            x = x1 + (x2 - x1) * (Plot.vy2 - y1) / (y2 - y1);
        }
        if (c == c1) {
            x1 = x;
            y1 = y;
            c1 = Outcode(x1, y1);
        } else {
            x2 = x;
            y2 = y;
            c2 = Outcode(x2, y2);
        }
    }
    // Rounding waits until both ends are clipped, since a steep curve can leave the 16-bit range.
    // The step is the difference of rounded ends, so errors do not add up along a polyline: 10.4
    // to 11.6 steps 12 - 10 = 2.
    const int16_t from_x = RoundDevice(x1), from_y = RoundDevice(y1);
    if (start_code != 0)
        DeviceMoveTo(from_x, from_y);
    DeviceStepBy(int16_t(RoundDevice(x2) - from_x), int16_t(RoundDevice(y2) - from_y),
                 Plot.line_mode == 1 ? PenState::Down : PenState::Up);
}

} // namespace

PlotMatrix IdentityMatrix() { return MakeMatrix(1, 0, 0, 1, 0, 0); }

// Points are row vectors, so the product applies a first and then b. Elements 4 and 5 hold the
// translation; the third column (0, 0, 1) is implied.
PlotMatrix MatrixProduct(const PlotMatrix& a_ref, const PlotMatrix& b_ref) {
    // Copies, so that the result may replace either operand.
    const std::array<Stored, 6> a = a_ref.m, b = b_ref.m;
    return MakeMatrix(a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3], a[2] * b[0] + a[3] * b[2],
                      a[2] * b[1] + a[3] * b[3], a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]);
}

void PlotStart() {
    Plot = PlotState{};
    Plot.wx1 = 0;
    Plot.wx2 = 40;
    Plot.wy1 = 0;
    Plot.wy2 = 28;

    if (platform::RegisterGraphDriver(platform::BuiltinDriver::EgaVga) < 0 ||
        platform::RegisterGraphDriver(platform::BuiltinDriver::Herc) < 0)
        platform::Exit(0);
    int driver = platform::Detect, mode = 0;
    platform::InitGraph(driver, mode, "");
    Plot.graph_driver = int16_t(driver);
    Plot.graph_mode = int16_t(mode);
    Plot.max_x = int16_t(platform::GetMaxX());
    Plot.max_y = int16_t(platform::GetMaxY());
    Plot.xs = Plot.max_x / 4000.0L;
    Plot.ys = Plot.max_y / 2800.0L;

    // Needs the window and the scales xs and ys set above, because it derives the device matrix
    // from them.
    PlotViewport(0, 0, kPageWidth, kPageHeight);
    Plot.user = IdentityMatrix();
    Plot.pending = IdentityMatrix();
    Flush();
    Plot.line_mode = 1;
    PlotMove(Plot.wx1, Plot.wy1);
}

void PlotEnd() { platform::CloseGraph(); }

void PlotPen(int16_t pen, int16_t colour) {
    if (Plot.graph_driver != platform::EGA && Plot.graph_driver != platform::VGA)
        return;
    // Only pen 0 is special; any other number just changes the current drawing colour.
    if (pen == 0)
        platform::SetBkColor(colour);
    else
        platform::SetColor(colour);
}

void PlotViewport(int16_t px1, int16_t py1, int16_t px2, int16_t py2) {
    Plot.vx1 = RoundWhole(px1 * Plot.xs);
    Plot.vy1 = RoundWhole(py1 * Plot.ys);
    Plot.vx2 = RoundWhole(px2 * Plot.xs);
    Plot.vy2 = RoundWhole(py2 * Plot.ys);
    UpdateDeviceMatrix();
}

// Changes the clip rectangle but not the device matrix, so the drawing scale stays. The corners go
// through the current transformation, which must keep the first one low and left. With max_x = 639
// the stage's x from -3 to 3 becomes 9 to 33 cm, clipped at 144 and 527.
void PlotClipWindow(Stored x1, Stored y1, Stored x2, Stored y2) {
    Plot.wx1 = x1;
    Plot.wy1 = y1;
    Plot.wx2 = x2;
    Plot.wy2 = y2;
    const DevicePoint low = PlotTransform(x1, y1);
    const DevicePoint high = PlotTransform(x2, y2);
    Plot.vx1 = RoundWhole(low.x);
    Plot.vy1 = RoundWhole(low.y);
    Plot.vx2 = RoundWhole(high.x);
    Plot.vy2 = RoundWhole(high.y);
}

void PlotScale(Stored sx, Stored sy) { Append(MakeMatrix(sx, 0, 0, sy, 0, 0)); }

void PlotTranslate(Stored tx, Stored ty) {
    // A zero shift means the last point given to PlotTransform, which becomes the new origin.
    if (tx == 0 && ty == 0) {
        tx = Plot.world_x;
        ty = Plot.world_y;
    }
    Append(MakeMatrix(1, 0, 0, 1, tx, ty));
}

void PlotRotate(Stored degrees) {
    const Stored r = degrees * kRadiansPerDegree;
    Append(MakeMatrix(ExtCos(r), ExtSin(r), -ExtSin(r), ExtCos(r), 0, 0));
}

void PlotSlant(Stored degrees) {
    const Stored r = degrees * kRadiansPerDegree;
    Append(MakeMatrix(1, 0, ExtSin(r) / ExtCos(r), 1, 0, 0));
}

void PlotSave(PlotMatrix& saved) {
    // Pending transformations must be merged first, or the saved matrix would lack them.
    if (Plot.combined_state == Combined::Stale)
        Flush();
    saved = Plot.user;
}

void PlotRestore(const PlotMatrix& saved) {
    Plot.pending = IdentityMatrix();
    Plot.user = saved;
    Flush();
}

DevicePoint PlotTransform(Stored x, Stored y) {
    Plot.world_x = x;
    Plot.world_y = y;
    if (Plot.combined_state == Combined::Stale)
        Flush();
    const auto& k = Plot.combined.m;
    return DevicePoint{k[0] * x + k[2] * y + k[4], k[1] * x + k[3] * y + k[5]};
}

void PlotMove(Stored x, Stored y) {
    const DevicePoint p = PlotTransform(x, y);
    // The unrounded point is kept even when it lies outside, so that the next PlotLine clips from
    // the true start and moves the device itself.
    Plot.device_x = p.x;
    Plot.device_y = p.y;
    if (Inside(p))
        DeviceMoveTo(RoundDevice(p.x), RoundDevice(p.y));
}

void PlotLine(Stored x, Stored y) {
    const DevicePoint p = PlotTransform(x, y);
    ClipAndDraw(Plot.device_x, Plot.device_y, p.x, p.y);
    Plot.device_x = p.x;
    Plot.device_y = p.y;
}

void PlotAxis(Stored degrees, Stored length, Stored spacing) {
    const Stored px = Plot.world_x, py = Plot.world_y;
    PlotMatrix saved;
    PlotSave(saved);
    PlotTranslate(px, py);
    // This move also flushes the translation, so the rotation that follows turns about the new
    // origin. Without the flush both would be combined in call order, and the shift itself would
    // be rotated.
    PlotMove(0, 0);
    PlotRotate(degrees);

    // The shaft, then the arrowhead as a closed triangle whose tip lies 0.4 beyond length.
    PlotLine(length, 0);
    PlotLine(length, -0.05L);
    PlotLine(length + 0.4L, 0);
    PlotLine(length, 0.05L);
    PlotLine(length, 0);

    // Without a positive spacing the loop below would not advance; with length it draws no ticks.
    if (spacing <= 0)
        spacing = length;
    // The end itself gets no tick: with spacing 1, length 3 gives ticks at 1 and 2, length 3.125
    // also at 3.
    for (Stored t = spacing; t < length; t = t + spacing) {
        PlotMove(t, 0.05L);
        PlotLine(t, -0.05L);
    }

    // Restored before the move, because px and py are in the caller's coordinates.
    PlotRestore(saved);
    PlotMove(px, py);
}

} // namespace linode
