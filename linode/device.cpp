// The device primitives on the graphics library.
#include "linode/device.h"

#include "platform/calls/graphicscalls.h"

namespace linode {

void DeviceMoveTo(int16_t x, int16_t y) { platform::MoveTo(x, platform::GetMaxY() - y); }

void DeviceStepBy(int16_t dx, int16_t dy, PenState pen) {
    if (pen == PenState::Down)
        platform::LineRel(dx, -dy);
    else
        platform::MoveRel(dx, -dy);
}

} // namespace linode
