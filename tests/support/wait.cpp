// Waits with deadlines.
#include "tests/support/wait.h"

#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace testsupport {

using Clock = std::chrono::steady_clock;

// The condition is looked at before the clock, so even a bound of zero gives it one look.
bool WaitUntil(std::chrono::milliseconds bound, const std::function<bool()>& done, std::chrono::milliseconds interval) {
    const auto deadline = Clock::now() + bound;
    while (!done()) {
        const auto now = Clock::now();
        if (now >= deadline)
            return false;
        // The last sleep is cut to end at the deadline, which leaves one more look there.
        std::this_thread::sleep_for(std::min<Clock::duration>(interval, deadline - now));
    }
    return true;
}

namespace {

// Looks without blocking. A status can be collected just once, so callers must keep what they get;
// a child still running and a failed call both give nothing.
std::optional<int> Reaped(pid_t pid) {
    int status = 0;
    pid_t done;
    do
        done = waitpid(pid, &status, WNOHANG);
    while (done < 0 && errno == EINTR);
    if (done == pid)
        return status;
    return std::nullopt;
}

} // namespace

std::optional<int> WaitForExit(pid_t pid, std::chrono::milliseconds bound) {
    std::optional<int> status = Reaped(pid);
    if (status)
        return status;
    // Called directly: glibc 2.36's <sys/pidfd.h> declares pidfd_open without C linkage.
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) { // a kernel without pidfds: look again and again
        WaitUntil(bound, [&] { return (status = Reaped(pid)).has_value(); });
        return status;
    }
    const auto deadline = Clock::now() + bound;
    while (!(status = Reaped(pid))) {
        // Rounded up, as a rest below one millisecond would otherwise become 0 and end the wait
        // early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd readable{fd, POLLIN, 0}; // readable once the child has ended
        // The result is not needed: after a wake, a timeout or a signal the loop looks at the
        // child again.
        poll(&readable, 1, static_cast<int>(left));
    }
    close(fd);
    return status;
}

} // namespace testsupport
