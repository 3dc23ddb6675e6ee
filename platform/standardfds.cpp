// Filling closed standard descriptors with /dev/null.
#include "platform/standardfds.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

void ReopenClosedStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // open gives the lowest free descriptor, which is this one.
        const int opened = open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

} // namespace platform
