// An X server of a test's own, for the tests of the window host and of the
// launcher's windows: Xvfb on a display number it picks itself (-displayfd),
// ended with the test (also when the test dies), and a connection to it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct _XDisplay;

namespace testsupport {

class XServer {
public:
    // `screen` as Xvfb takes it: WIDTHxHEIGHTxDEPTH.
    explicit XServer(const std::string& screen = "1280x1024x24");
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // The display name (":N"); empty when the server did not start.
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// A connection to a display, for a test's own X client to build on. Xvfb now
// and then resets a connection at once, so a few tries get one; X errors are
// ignored (a request for a window that has just gone with its program is not
// an error for a test, and Xlib would end the process).
class XConnection {
public:
    explicit XConnection(const std::string& display);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    bool connected() const { return display_ != nullptr; }

    // Presses and releases the key of `keysym` with the input focus on
    // `window`, the keys `held` (Alt gives its modifier) pressed around it.
    // Windows and key symbols are X's XIDs, unsigned long.
    void PressKey(unsigned long window, unsigned long keysym, const std::vector<unsigned long>& held = {});

    // What a window manager sends when the window's close button is pressed.
    void CloseWindow(unsigned long window);

protected:
    _XDisplay* display_ = nullptr;
};

} // namespace testsupport
