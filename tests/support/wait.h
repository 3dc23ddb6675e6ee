// Waiting on observable state with a deadline instead of for a fixed time:
// a condition looked at again and again, and the end of a child process.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>

namespace testsupport {

// Calls `done` until it is true or `bound` has passed, `interval` between two
// looks; whether it became true (it is looked at once more at the deadline).
bool WaitUntil(std::chrono::milliseconds bound, const std::function<bool()>& done,
               std::chrono::milliseconds interval = std::chrono::milliseconds(10));

// The wait status of the child `pid` once it has ended (and been reaped), or
// nothing when it is still running after `bound`. Wakes as the child ends (a
// pidfd), not at the next look.
std::optional<int> WaitForExit(pid_t pid, std::chrono::milliseconds bound);

} // namespace testsupport
