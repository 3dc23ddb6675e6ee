// The device primitives of the plot unit: the only place where it talks to the
// graphics library, and the layer below it (it knows nothing of the plot
// unit). Coordinates are device units with y upwards from the bottom edge; the
// screen's own y axis points down. Tests link their own recording version of
// these two functions instead of device.cpp.
#pragma once

#include <cstdint>

namespace linode {

enum class PenState { Up, Down };

// MoveTo(x, GetMaxY() - y).
void DeviceMoveTo(int16_t x, int16_t y);
// LineRel(dx, -dy) with the pen down, MoveRel(dx, -dy) with it up.
void DeviceStepBy(int16_t dx, int16_t dy, PenState pen);

} // namespace linode
