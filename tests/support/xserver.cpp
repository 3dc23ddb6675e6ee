// Starting Xvfb for a test, and connecting to it.
#include "tests/support/xserver.h"

#include "tests/support/wait.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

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
    using std::chrono::milliseconds;
    WaitUntil(
        milliseconds(5000), [&] { return (display_ = XOpenDisplay(display.c_str())) != nullptr; }, milliseconds(100));
}

XConnection::~XConnection() {
    if (display_ != nullptr)
        XCloseDisplay(display_);
}

namespace {

// A key the server's keyboard map lacks would go out with keycode 0, which no
// keyboard sends: Xlib's input method takes such an event for the commit of a
// composed character and reads a string that is not there (a crash inside
// libX11, not in the program). Such a key is not sent.
void SendKey(Display* display, Window window, KeySym keysym, int type, unsigned state) {
    const KeyCode keycode = XKeysymToKeycode(display, keysym);
    if (keycode == 0)
        return;
    XEvent event{};
    event.xkey.type = type;
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.subwindow = None;
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.state = state;
    event.xkey.keycode = keycode;
    XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
}

} // namespace

void XConnection::PressKey(unsigned long window, unsigned long keysym, const std::vector<unsigned long>& held) {
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    unsigned state = 0;
    for (const KeySym m : held) {
        SendKey(display_, window, m, KeyPress, state);
        state |= m == XK_Alt_L || m == XK_Alt_R ? Mod1Mask : 0;
    }
    SendKey(display_, window, keysym, KeyPress, state);
    SendKey(display_, window, keysym, KeyRelease, state);
    for (const KeySym m : held)
        SendKey(display_, window, m, KeyRelease, state);
    XFlush(display_);
}

void XConnection::CloseWindow(unsigned long window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
}

} // namespace testsupport
