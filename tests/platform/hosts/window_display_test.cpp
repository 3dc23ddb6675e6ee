// The window as a class sees it, on an Xvfb screen of 1280x1024 with a
// window manager (openbox, which does full screen as desktops do): the size
// it opens at, F11 and Alt+Enter switching to full screen and back without
// the program seeing them, and the scaled picture read back from the window:
// every source pixel as many screen pixels high and wide as the table says,
// with at most one soft screen pixel at each edge (sharp) or none (nearest).
// The programs are tests/platform/hosts/window_probe.cpp.
#include "tests/support/headless_run.h"
#include "tests/support/wait.h"
#include "tests/support/xserver.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::WaitUntil;
using testsupport::XServer;

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A child process with the given environment added; killed at the end.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int null_fd = open("/dev/null", O_RDWR);
            dup2(null_fd, STDIN_FILENO);
            dup2(null_fd, STDOUT_FILENO);
            dup2(null_fd, STDERR_FILENO);
            for (const std::string& e : env)
                putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> args;
            for (const std::string& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
    }
    // A child that does not end on SIGTERM within a few seconds (a window
    // program blocked inside its window library) is killed.
    ~Child() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGTERM);
            if (!WaitForEnd(5s)) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
        }
    }
    pid_t pid() const { return pid_; }
    std::optional<int> WaitForEnd(std::chrono::milliseconds bound) {
        if (!status_)
            status_ = testsupport::WaitForExit(pid_, bound);
        return status_;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Size& s) { return out << s.width << "x" << s.height; }

class XClient : public testsupport::XConnection {
public:
    using XConnection::XConnection;

    // Whether a window manager has said it is there (EWMH).
    bool WindowManagerRunning() {
        const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        const bool there = XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False, XA_WINDOW,
                                              &type, &format, &items, &after, &data) == Success &&
                           data != nullptr && items == 1;
        if (data != nullptr)
            XFree(data);
        return there;
    }

    // Whether the manager takes windows yet: a window of the test's own is
    // mapped until the manager has put it in a frame of its own. A request to
    // map that comes while the manager is still starting can go unanswered
    // (and SDL waits for its window to be mapped without end), so the request
    // is sent again now and then.
    bool ManagesWindows(std::chrono::milliseconds bound) {
        const Window own = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 16, 16, 0, 0, 0);
        const auto deadline = Clock::now() + bound;
        bool framed = false;
        while (!framed && Clock::now() < deadline) {
            XUnmapWindow(display_, own);
            XMapWindow(display_, own);
            XFlush(display_);
            framed = WaitUntil(
                500ms, [&] { return TopLevel(own) != own; }, 20ms);
        }
        XDestroyWindow(display_, own);
        XSync(display_, False);
        return framed;
    }

    // The program's own window (below the manager's frame), once mapped.
    std::optional<Window> FindWindow(pid_t pid, std::chrono::milliseconds bound) {
        const Atom pid_atom = XInternAtom(display_, "_NET_WM_PID", False);
        std::optional<Window> found;
        WaitUntil(
            bound, [&] { return (found = Search(DefaultRootWindow(display_), pid, pid_atom)).has_value(); }, 20ms);
        return found;
    }

    Size SizeOf(Window window) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window, &attributes);
        return Size{attributes.width, attributes.height};
    }

    // The size once it has been `expected` for a moment, or the last one seen.
    // The moment lets the manager and the program finish the change (the
    // manager's state follows the frame's size) before the next key arrives.
    Size SettledSize(Window window, const Size& expected, std::chrono::milliseconds bound = 10s) {
        Size size;
        std::optional<std::chrono::steady_clock::time_point> since;
        WaitUntil(
            bound,
            [&] {
                size = SizeOf(window);
                if (size != expected) {
                    since.reset();
                    return false;
                }
                const auto now = std::chrono::steady_clock::now();
                if (!since)
                    since = now;
                return now - *since >= 300ms;
            },
            20ms);
        return size;
    }

    // The window's frame (the child of the root window it is in), or the
    // window itself when no manager has framed it.
    Window TopLevel(Window window) {
        for (;;) {
            Window root, parent;
            Window* children = nullptr;
            unsigned count = 0;
            const bool known = XQueryTree(display_, window, &root, &parent, &children, &count);
            if (children != nullptr)
                XFree(children);
            if (!known || parent == root)
                return window;
            window = parent;
        }
    }

    // Moves the window (its frame) to the top left corner of the screen;
    // whether the manager has put it there.
    bool MoveToCorner(Window window) {
        XMoveWindow(display_, window, 0, 0);
        XFlush(display_);
        return WaitUntil(
            5s,
            [&] {
                XWindowAttributes frame{};
                return XGetWindowAttributes(display_, TopLevel(window), &frame) && frame.x == 0 && frame.y == 0;
            },
            20ms);
    }

    // The window's pixels as 0xRRGGBB, row by row, as the screen shows
    // them; `size` is the part on the screen (a frame's border may push the
    // window's last column off it).
    std::vector<uint32_t> Pixels(Window window, Size& size) {
        size = SizeOf(window);
        std::vector<uint32_t> pixels;
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
        size.width = std::min(size.width, DisplayWidth(display_, DefaultScreen(display_)) - x);
        size.height = std::min(size.height, DisplayHeight(display_, DefaultScreen(display_)) - y);
        XImage* image =
            XGetImage(display_, DefaultRootWindow(display_), x, y, size.width, size.height, AllPlanes, ZPixmap);
        if (image == nullptr) {
            std::cerr << "no image of " << size << " at " << x << "," << y << "\n";
            return pixels;
        }
        pixels.resize(static_cast<size_t>(size.width) * size.height);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                pixels[static_cast<size_t>(y) * size.width + x] = XGetPixel(image, x, y) & 0xFFFFFF;
        XDestroyImage(image);
        return pixels;
    }

private:
    std::optional<Window> Search(Window window, pid_t pid, Atom pid_atom) {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        bool match = XGetWindowProperty(display_, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                        &after, &data) == Success &&
                     data != nullptr && items == 1 &&
                     static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
        if (data != nullptr)
            XFree(data);
        XWindowAttributes attributes{};
        if (match && XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable)
            return window;
        Window root, parent;
        Window* children = nullptr;
        unsigned count = 0;
        std::optional<Window> found;
        if (XQueryTree(display_, window, &root, &parent, &children, &count))
            for (unsigned i = 0; i < count && !found; ++i)
                found = Search(children[i], pid, pid_atom);
        if (children != nullptr)
            XFree(children);
        return found;
    }
};

class WindowDisplay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = new XServer();
        if (server_->name().empty())
            return;
        client_ = new XClient(server_->name());
        manager_ = new Child({"openbox"}, {"DISPLAY=" + server_->name()});
        WaitUntil(
            10s, [] { return !client_->connected() || client_->WindowManagerRunning(); }, 50ms);
        manages_ = client_->connected() && client_->WindowManagerRunning() && client_->ManagesWindows(20s);
    }
    static void TearDownTestSuite() {
        delete manager_;
        delete client_;
        delete server_;
        manager_ = nullptr;
        client_ = nullptr;
        server_ = nullptr;
    }
    void SetUp() override {
        ASSERT_FALSE(server_->name().empty()) << "Xvfb did not start";
        ASSERT_TRUE(client_->connected()) << "cannot connect to Xvfb";
        ASSERT_TRUE(client_->WindowManagerRunning()) << "openbox did not start (./test installs it)";
        ASSERT_TRUE(manages_) << "openbox does not put windows in frames";
    }

    // The probe in a window; its window once it is there.
    std::unique_ptr<Child> Start(std::vector<std::string> env, std::optional<Window>& window) {
        env.push_back("DISPLAY=" + server_->name());
        env.push_back("MATHDEMO_HOST=window");
        env.push_back("SDL_AUDIODRIVER=dummy");
        // SDL's D-Bus connection leaves a buffer of libdbus at exit (a
        // sanitizer build reports it); it is not this project's.
        env.push_back("LSAN_OPTIONS=suppressions=" MATHDEMOS_LSAN_SUPPRESSIONS ":print_suppressions=0");
        auto child = std::make_unique<Child>(std::vector<std::string>{testsupport::ProgramPath("window_probe")}, env);
        window = client_->FindWindow(child->pid(), 20s);
        return child;
    }

    static XServer* server_;
    static XClient* client_;
    static Child* manager_;
    static bool manages_;
};

XServer* WindowDisplay::server_ = nullptr;
XClient* WindowDisplay::client_ = nullptr;
Child* WindowDisplay::manager_ = nullptr;
bool WindowDisplay::manages_ = false;

TEST_F(WindowDisplay, OpensAtTheLargestWholeScaleAndKeepsTheFullScreenKeys) {
    std::optional<Window> window;
    auto probe = Start({}, window);
    ASSERT_TRUE(window) << "no window";
    XClient& x = *client_;
    const Size opened{1280, 960};
    const Size screen{1280, 1024};
    EXPECT_EQ(x.SettledSize(*window, opened), opened) << "640x480 twice fits 1280x1024 with the title bar";
    x.PressKey(*window, XK_F11);
    EXPECT_EQ(x.SettledSize(*window, screen), screen) << "F11: full screen";
    x.PressKey(*window, XK_F11);
    EXPECT_EQ(x.SettledSize(*window, opened), opened) << "F11 again: the window as before";
    x.PressKey(*window, XK_Return, {XK_Alt_L});
    EXPECT_EQ(x.SettledSize(*window, screen), screen) << "Alt+Enter: full screen";
    x.PressKey(*window, XK_Return, {XK_Alt_L});
    EXPECT_EQ(x.SettledSize(*window, opened), opened) << "Alt+Enter again";
    x.PressKey(*window, XK_x);
    x.PressKey(*window, XK_Escape);
    const auto status = probe->WaitForEnd(10s);
    ASSERT_TRUE(status && WIFEXITED(*status)) << "the probe did not end";
    EXPECT_EQ(WEXITSTATUS(*status), 1) << "only x reached the program, none of F11 and Alt+Enter";
}

// The runs of one colour along a line of the window's picture, from `first`
// to `last` (both included), `at(i)` the pixel at position i.
struct Runs {
    std::vector<int> pure; // lengths of the runs of white or black
    std::vector<int> soft; // screen pixels between two runs (neither white nor black)
};

Runs RunsAlong(int first, int last, const std::function<uint32_t(int)>& at) {
    Runs runs;
    int i = first;
    while (i <= last) {
        const uint32_t c = at(i);
        int n = 0;
        if (c == 0xFFFFFF || c == 0x000000) {
            while (i <= last && at(i) == c) {
                ++i;
                ++n;
            }
            runs.pure.push_back(n);
        } else {
            while (i <= last && at(i) != 0xFFFFFF && at(i) != 0x000000) {
                ++i;
                ++n;
            }
            runs.soft.push_back(n);
        }
    }
    return runs;
}

TEST_F(WindowDisplay, EverySourcePixelKeepsItsSizeOnTheScreen) {
    // The 640x350 picture shown in 1280x960: 2 screen pixels a source pixel
    // across, 2.74 down. Sharp: 1 or 2 whole screen pixels and at most one
    // soft one at each edge; nearest: 2 or 3, none soft. The window and then
    // full screen (the same 1280x960 picture, 32 black rows above and below).
    // Both painters: the software blitter, and SDL's renderer (on Xvfb a
    // software OpenGL; where there is none, the blitter again).
    struct Case {
        const char* scaling;
        const char* draw;
        int across_min, across_max, down_min, down_max, soft_max;
    };
    const Case cases[] = {
        {"sharp", "software", 2, 2, 1, 2, 1},
        {"nearest", "software", 2, 2, 2, 3, 0},
        {"sharp", "renderer", 2, 2, 1, 2, 1},
        {"nearest", "renderer", 2, 2, 2, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scaling) + ", " + c.draw);
        std::optional<Window> window;
        auto probe = Start(
            {"PROBE=stripes", std::string("MATHDEMO_SCALING=") + c.scaling, std::string("MATHDEMO_DRAW=") + c.draw},
            window);
        ASSERT_TRUE(window) << "no window";
        XClient& x = *client_;
        ASSERT_TRUE(x.MoveToCorner(*window)) << "the window did not move to the corner";
        for (const bool full : {false, true}) {
            SCOPED_TRACE(full ? "full screen" : "window");
            if (full)
                x.PressKey(*window, XK_F11);
            const Size expected = full ? Size{1280, 1024} : Size{1280, 960};
            ASSERT_EQ(x.SettledSize(*window, expected), expected);
            const int top = full ? 32 : 0;
            Size size;
            std::vector<uint32_t> pixels, before;
            auto pixel = [&](int px, int py) { return pixels[static_cast<size_t>(py) * size.width + px]; };
            // The picture of the new size comes with a frame after the resize:
            // stripes from its top to its foot (in full screen black above
            // and below), the same in two looks.
            auto shown = [&] {
                if (pixels != before || pixels.size() != static_cast<size_t>(size.width) * size.height ||
                    size.width <= 640 || size.height < top + 960)
                    return false;
                if (full && (pixel(640, 0) != 0 || pixel(640, size.height - 1) != 0))
                    return false;
                return RunsAlong(top, top + 959, [&](int i) { return pixel(100, i); }).pure.size() >= 300;
            };
            WaitUntil(
                5s,
                [&] {
                    before = std::move(pixels);
                    pixels = x.Pixels(*window, size);
                    return shown();
                },
                20ms);
            ASSERT_EQ(pixels.size(), static_cast<size_t>(size.width) * size.height);
            // Down the horizontal stripes (x 100), across the vertical ones (y top + 480).
            const Runs down = RunsAlong(top, top + 959, [&](int i) { return pixel(100, i); });
            const Runs across = RunsAlong(700, size.width - 1, [&](int i) { return pixel(i, top + 480); });
            ASSERT_FALSE(down.pure.empty());
            // The last run down may end at the picture's edge.
            for (size_t i = 0; i + 1 < down.pure.size(); ++i) {
                EXPECT_GE(down.pure[i], c.down_min) << "run " << i << " down";
                EXPECT_LE(down.pure[i], c.down_max) << "run " << i << " down";
            }
            EXPECT_GE(down.pure.size(), 300u) << "about 350 stripes";
            for (const int soft : down.soft)
                EXPECT_LE(soft, c.soft_max);
            for (size_t i = 1; i + 1 < across.pure.size(); ++i) {
                EXPECT_GE(across.pure[i], c.across_min) << "run " << i << " across";
                EXPECT_LE(across.pure[i], c.across_max) << "run " << i << " across";
            }
            EXPECT_TRUE(across.soft.empty()) << "a whole factor across leaves no soft pixel";
            if (full) {
                for (int row : {0, top - 1, top + 960, size.height - 1})
                    EXPECT_EQ(pixel(640, row), 0u) << "black bars above and below, row " << row;
            }
        }
        x.PressKey(*window, XK_Escape);
        EXPECT_TRUE(probe->WaitForEnd(10s));
    }
}

} // namespace
