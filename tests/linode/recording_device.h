// The device primitives of the plot unit, recorded instead of drawn: tests of
// the plot unit link recording_device.cpp in place of linode/device.cpp.
#pragma once

#include <string>
#include <vector>

namespace linodetest {

// One entry per primitive, in device units (y upwards):
// "move X Y", "line DX DY" (pen down), "step DX DY" (pen up).
extern std::vector<std::string> DeviceLog;

} // namespace linodetest
