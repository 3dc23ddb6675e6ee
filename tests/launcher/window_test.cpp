// The launcher with the window host, on an Xvfb server of the test's own: the
// menu's window closes before a program's window opens, so that only one
// window is there at a time, and opens again when the program ends; Esc in it
// ends the launcher. Windows are told apart by their titles, which are the
// programs' names.
#include "tests/support/headless_run.h"
#include "tests/support/wait.h"
#include "tests/support/xserver.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::XServer;

using namespace std::chrono_literals;

class XClient : public testsupport::XConnection {
public:
    using XConnection::XConnection;

    // The titles of the mapped top-level windows, with their windows.
    std::vector<std::pair<std::string, Window>> Windows() {
        std::vector<std::pair<std::string, Window>> found;
        Window root, parent;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
            return found;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            char* name = nullptr;
            if (XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable &&
                XFetchName(display_, children[i], &name) && name != nullptr) {
                found.emplace_back(name, children[i]);
                XFree(name);
            }
        }
        if (children != nullptr)
            XFree(children);
        return found;
    }

    std::optional<Window> Find(const std::string& title, std::chrono::milliseconds bound) {
        std::optional<Window> found;
        testsupport::WaitUntil(bound, [&] {
            for (const auto& [name, window] : Windows())
                if (name == title)
                    found = window;
            return found.has_value();
        });
        return found;
    }
};

TEST(LauncherWindow, OneWindowAtATime) {
    XServer server;
    ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
    XClient x(server.name());
    ASSERT_TRUE(x.connected());

    const std::string launcher = testsupport::ProgramPath("mathdemos");
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", server.name().c_str(), 1);
        setenv("MATHDEMO_HOST", "window", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("LSAN_OPTIONS", "suppressions=" MATHDEMOS_LSAN_SUPPRESSIONS ":print_suppressions=0", 1);
        if (!freopen("/dev/null", "r", stdin))
            _exit(127);
        execl(launcher.c_str(), launcher.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    struct Reaper {
        pid_t pid;
        ~Reaper() {
            if (waitpid(pid, nullptr, WNOHANG) == 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
    } reaper{pid};

    const auto menu = x.Find("mathdemos", 20s);
    ASSERT_TRUE(menu) << "no menu window";
    x.PressKey(*menu, XK_Down); // pistab
    x.PressKey(*menu, XK_Return);
    const auto program = x.Find("pistab", 20s);
    ASSERT_TRUE(program) << "no window of pistab";
    // While the program runs, its window is the only one: looked at 20 times
    // over 0.4 s, since a menu window that comes back later would be missed
    // by a single look (the pause is part of what is tested).
    for (int look = 0; look < 20; ++look) {
        const auto windows = x.Windows();
        ASSERT_EQ(windows.size(), 1u) << "look " << look << ": " << windows.size() << " windows";
        EXPECT_EQ(windows[0].first, "pistab");
        std::this_thread::sleep_for(20ms);
    }
    x.PressKey(*program, XK_Escape); // pistab ends, the menu comes back
    const auto again = x.Find("mathdemos", 20s);
    ASSERT_TRUE(again) << "no menu after the program";
    EXPECT_FALSE(x.Find("pistab", 0ms)) << "the program's window stayed";
    x.CloseWindow(*again); // a closed menu window ends the launcher as a closed program window does
    const auto status = testsupport::WaitForExit(pid, 10s);
    ASSERT_TRUE(status) << "the launcher did not end";
    ASSERT_TRUE(WIFEXITED(*status)) << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 130);
}

} // namespace
