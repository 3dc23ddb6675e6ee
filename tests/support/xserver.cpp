// Starting Xvfb for a test, and connecting to it.
#include "tests/support/xserver.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace testsupport {

XServer::XServer(const std::string& screen) {
    int fds[2];
    if (pipe(fds) != 0)
        return;
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM); // no server left behind by a test that dies
        close(fds[0]);
        const int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, STDOUT_FILENO);
        dup2(null_fd, STDERR_FILENO);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", screen.c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (!number.empty())
        name_ = ":" + number;
}

XServer::~XServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

XConnection::XConnection(const std::string& display) {
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    for (int attempt = 0; attempt < 50 && display_ == nullptr; ++attempt) {
        display_ = XOpenDisplay(display.c_str());
        if (display_ == nullptr)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

XConnection::~XConnection() {
    if (display_ != nullptr)
        XCloseDisplay(display_);
}

} // namespace testsupport
