// Recording device primitives (see recording_device.h).
#include "tests/linode/recording_device.h"

#include "linode/device.h"

namespace linodetest {
// Collects the plot unit's device calls as text in one global list, in call order. Nothing is
// drawn and nothing here empties the list, so a test clears it before the calls it compares.
std::vector<std::string> DeviceLog;
} // namespace linodetest

namespace linode {

void DeviceMoveTo(int16_t x, int16_t y) {
    linodetest::DeviceLog.push_back("move " + std::to_string(x) + " " + std::to_string(y));
}

void DeviceStepBy(int16_t dx, int16_t dy, PenState pen) {
    linodetest::DeviceLog.push_back((pen == PenState::Down ? "line " : "step ") + std::to_string(dx) + " " +
                                    std::to_string(dy));
}

} // namespace linode
