// Closing the window ends a program cleanly at any moment: while it waits for
// a key or a typed line, during a Delay, while it draws, on the screen kept
// after a runtime error, and while it computes without asking the host for
// anything. Each case starts a real program with the window host on an Xvfb
// server of its own, closes the window the way a window manager's close
// button does (a WM_DELETE_WINDOW message), and requires the process to be
// gone within a few seconds with the exit status of a closed window (or the
// runtime error's code, when it was showing one). SIGTERM must end it the
// same way. In a sanitizer build the
// programs run with window.lsan.supp, which lets one leak of SDL's D-Bus
// library pass and nothing else.
#include "mathcore/fatal.h"
#include "tests/robustness/storm.h"
#include "tests/support/headless_run.h"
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
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::XServer;

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kClosedStatus = 130;
#ifdef MATHDEMOS_SANITIZED
constexpr auto kEndBound = 8s; // the grace time of a computing program, plus a slow start
#else
constexpr auto kEndBound = 4s;
#endif

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// A program with the window host on the given display.
class WindowRun {
public:
    WindowRun(const std::string& program, const std::string& display, std::vector<std::string> env = {}) {
        char dir_template[] = "/tmp/window-end-XXXXXX";
        dir_ = mkdtemp(dir_template);
        const std::string path = program.find('/') == std::string::npos ? testsupport::ProgramPath(program) : program;
        env.push_back("DISPLAY=" + display);
        env.push_back("MATHDEMO_HOST=window");
        env.push_back("SDL_AUDIODRIVER=dummy");
        env.push_back("LSAN_OPTIONS=suppressions=" MATHDEMOS_LSAN_SUPPRESSIONS ":print_suppressions=0");
        std::fflush(nullptr); // the child must not write out what the test has buffered
        pid_ = fork();
        if (pid_ == 0) {
            if (!freopen("/dev/null", "r", stdin) || !freopen((dir_ + "/out").c_str(), "w", stdout) ||
                !freopen((dir_ + "/err").c_str(), "w", stderr))
                _exit(127);
            for (const std::string& e : env)
                putenv(const_cast<char*>(e.c_str()));
            execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~WindowRun() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    pid_t pid() const { return pid_; }

    // The wait status once the program has ended within `bound`, or nothing.
    std::optional<int> WaitForEnd(std::chrono::milliseconds bound) {
        if (ended_)
            return status_;
        const auto deadline = Clock::now() + bound;
        for (;;) {
            if (waitpid(pid_, &status_, WNOHANG) == pid_) {
                ended_ = true;
                return status_;
            }
            if (Clock::now() >= deadline)
                return std::nullopt;
            std::this_thread::sleep_for(5ms);
        }
    }
    std::string standard_output() const { return ReadFile(dir_ + "/out"); }
    std::string standard_error() const { return ReadFile(dir_ + "/err"); }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
    std::string dir_;
};

// The test's own X client: finds a program's window, types into it and
// closes it.
class XClient : public testsupport::XConnection {
public:
    using XConnection::XConnection;

    // The mapped top-level window of the run, once there; nothing when the
    // program ends first or the time is up.
    std::optional<Window> FindWindow(WindowRun& run, std::chrono::milliseconds bound) {
        const pid_t pid = run.pid();
        const Atom pid_atom = XInternAtom(display_, "_NET_WM_PID", False);
        const auto deadline = Clock::now() + bound;
        while (Clock::now() < deadline && !run.WaitForEnd(0ms)) {
            Window root_return, parent;
            Window* children = nullptr;
            unsigned count = 0;
            if (XQueryTree(display_, DefaultRootWindow(display_), &root_return, &parent, &children, &count)) {
                for (unsigned i = 0; i < count; ++i) {
                    if (PidOf(children[i], pid_atom) == pid && Mapped(children[i])) {
                        const Window w = children[i];
                        XFree(children);
                        return w;
                    }
                }
                if (children != nullptr)
                    XFree(children);
            }
            std::this_thread::sleep_for(10ms);
        }
        return std::nullopt;
    }

    // Presses and releases the key, and gives the program `pause` to take it.
    void Press(Window window, KeySym keysym, std::chrono::milliseconds pause = 30ms) {
        PressKey(window, keysym);
        std::this_thread::sleep_for(pause);
    }

    // What dragging the window's border does.
    void Resize(Window window, unsigned width, unsigned height) {
        XResizeWindow(display_, window, width, height);
        XFlush(display_);
    }

private:
    std::optional<pid_t> PidOf(Window window, Atom pid_atom) {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        std::optional<pid_t> pid;
        if (XGetWindowProperty(display_, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) == Success &&
            data != nullptr && items == 1 && format == 32)
            pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
        if (data != nullptr)
            XFree(data);
        return pid;
    }
    bool Mapped(Window window) {
        XWindowAttributes attributes;
        return XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable;
    }
};

enum class Ending { Close, Terminate };

struct Case {
    const char* program;
    std::vector<std::string> env;
    std::vector<KeySym> keys;       // typed once the window is there
    std::chrono::milliseconds wait; // then this long before the close
    int status;                     // exit status after the close
    const char* why;
    Ending ending = Ending::Close; // or SIGTERM instead of closing the window
};

class WindowEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = new XServer();
        if (!server_->name().empty())
            client_ = new XClient(server_->name());
    }
    static void TearDownTestSuite() {
        delete client_;
        client_ = nullptr;
        delete server_;
        server_ = nullptr;
    }

    void Run(const Case& c) {
        SCOPED_TRACE(c.why);
        ASSERT_FALSE(server_->name().empty()) << "Xvfb did not start";
        ASSERT_TRUE(client_ != nullptr && client_->connected()) << "cannot connect to Xvfb";
        XClient& x = *client_;
        // The program's own connection may meet the same reset; it then ends
        // at once (status 2, no window) and is started again.
        std::optional<WindowRun> run;
        std::optional<Window> window;
        for (int attempt = 0; attempt < 3 && !window; ++attempt) {
            run.emplace(c.program, server_->name(), c.env);
            window = x.FindWindow(*run, 20s);
        }
        ASSERT_TRUE(window.has_value()) << "no window; standard error:\n" << run->standard_error();
        for (const KeySym key : c.keys)
            x.Press(*window, key);
        std::this_thread::sleep_for(c.wait);
        ASSERT_FALSE(run->WaitForEnd(0ms).has_value()) << "the program ended before the close";
        const auto closed_at = Clock::now();
        if (c.ending == Ending::Close)
            x.CloseWindow(*window);
        else
            kill(run->pid(), SIGTERM);
        const auto status = run->WaitForEnd(kEndBound);
        ASSERT_TRUE(status.has_value()) << "the program is still running after the close";
        ASSERT_TRUE(WIFEXITED(*status)) << "status " << *status << "; standard error:\n" << run->standard_error();
        EXPECT_EQ(WEXITSTATUS(*status), c.status) << "standard error:\n" << run->standard_error();
        EXPECT_EQ(run->standard_error(), "");
        std::cout << c.why << ": ended "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - closed_at).count()
                  << " ms after the close\n";
    }

    static XServer* server_;
    static XClient* client_;
};

XServer* WindowEnd::server_ = nullptr;
XClient* WindowEnd::client_ = nullptr;

TEST_F(WindowEnd, ClosingEndsTheProgramAtAnyMoment) {
    const std::string probe = testsupport::ProgramPath("platform_probe");
    const Case cases[] = {
        {"pistab", {}, {}, 200ms, kClosedStatus, "waiting for a key"},
        {"countloop", {}, {XK_1, XK_2}, 200ms, kClosedStatus, "in a typed line"},
        {"probnet", {}, {}, 500ms, kClosedStatus, "in the Delay of the title page"},
        {"probnet", {}, {}, 6300ms, kClosedStatus, "while the paper is drawn mark by mark"},
        {"linode", {}, {XK_space, XK_0, XK_Return, XK_x}, 150ms, kClosedStatus, "in the Delay of a beep"},
        {"trigkurv",
         {},
         {XK_space, XK_F6, XK_1, XK_Return, XK_1, XK_Return, XK_0, XK_Return, XK_space, XK_space},
         100ms,
         kClosedStatus,
         "between two steps of a curve"},
        {probe.c_str(),
         {"PROBE=fatal"},
         {},
         300ms,
         mathcore::RuntimeError::FloatOverflow,
         "on the screen kept after a runtime error"},
        {probe.c_str(), {"PROBE=spin"}, {}, 300ms, kClosedStatus, "computing without a host call"},
        // SIGTERM (from kill or a session's end) closes the window the same way.
        {"pistab", {}, {}, 200ms, kClosedStatus, "SIGTERM at a key wait", Ending::Terminate},
        {probe.c_str(), {"PROBE=spin"}, {}, 300ms, kClosedStatus, "SIGTERM while computing", Ending::Terminate},
    };
    for (const Case& c : cases)
        Run(c);
}

TEST_F(WindowEnd, ClosingWhileAProgramStartsAndDraws) {
    // Closes at moments spread over the start: graphics opening, the title
    // page being drawn, its Delay, the second page, the sheet.
    for (const auto wait : {0ms, 5ms, 20ms, 60ms, 150ms, 400ms, 1000ms})
        for (const char* program : {"probnet", "sampleval"})
            Run(Case{program, {}, {}, wait, kClosedStatus, program});
}

// Key storms through the window host: seeded random key presses into a
// program's window, the window resized now and then (down to a single pixel,
// and far beyond the screen), then the close. The program must take all of
// it without a sanitizer report and end either by itself, with one of its
// exit codes, or at the close.
struct WindowStorm {
    const char* program;
    std::vector<std::pair<KeySym, int>> keys; // key and weight
    std::set<int> own_ends;
};

TEST_F(WindowEnd, KeyStormsWithResizesThenClose) {
    std::vector<std::pair<KeySym, int>> digits;
    for (KeySym k = XK_0; k <= XK_9; ++k)
        digits.push_back({k, 3});
    auto with = [&](std::vector<std::pair<KeySym, int>> keys) {
        keys.insert(keys.end(), digits.begin(), digits.end());
        for (KeySym stray : {XK_Up, XK_Left, XK_Home, XK_Delete, XK_F11, XK_Tab, XK_a, XK_adiaeresis})
            keys.push_back({stray, 1});
        return keys;
    };
    const WindowStorm storms[] = {
        {"trigkurv",
         with({{XK_space, 60},
               {XK_F1, 2},
               {XK_F2, 2},
               {XK_F3, 2},
               {XK_F4, 2},
               {XK_F5, 2},
               {XK_F6, 2},
               {XK_F7, 2},
               {XK_F8, 2},
               {XK_F9, 2},
               {XK_n, 3},
               {XK_minus, 3},
               {XK_comma, 2},
               {XK_Return, 15},
               {XK_Escape, 3},
               {XK_BackSpace, 3}}),
         {0}},
        {"linode",
         with({{XK_0, 6},
               {XK_1, 6},
               {XK_4, 6},
               {XK_Return, 20},
               {XK_e, 2},
               {XK_minus, 3},
               {XK_period, 3},
               {XK_BackSpace, 3},
               {XK_x, 1},
               {XK_Escape, 1}}),
         {0}},
        {"countloop",
         with({{XK_Return, 20}, {XK_period, 5}, {XK_space, 30}, {XK_BackSpace, 3}, {XK_Escape, 1}}),
         {0, mathcore::RuntimeError::FloatOverflow}},
        {"probnet", with({{XK_BackSpace, 10}, {XK_space, 5}}), {0}},
    };
    constexpr int kKeys = 300;
    static const unsigned kSizes[][2] = {{1, 1}, {40, 30}, {640, 480}, {1600, 300}, {200, 1500}, {5000, 4000}};
    for (const WindowStorm& storm : storms) {
        SCOPED_TRACE(storm.program);
        ASSERT_TRUE(client_ != nullptr && client_->connected()) << "cannot connect to Xvfb";
        XClient& x = *client_;
        std::optional<WindowRun> run;
        std::optional<Window> window;
        for (int attempt = 0; attempt < 3 && !window; ++attempt) {
            run.emplace(storm.program, server_->name());
            window = x.FindWindow(*run, 20s);
        }
        ASSERT_TRUE(window.has_value()) << "no window; standard error:\n" << run->standard_error();
        int total = 0;
        for (const auto& [key, weight] : storm.keys)
            total += weight;
        robustness::Random random(0x5eed + storm.program[0]);
        for (int i = 0; i < kKeys && !run->WaitForEnd(0ms); ++i) {
            int pick = static_cast<int>(random.Next() % static_cast<uint64_t>(total));
            for (const auto& [key, weight] : storm.keys) {
                if (pick < weight) {
                    x.Press(*window, key, 3ms);
                    break;
                }
                pick -= weight;
            }
            if (random.Next() % 25 == 0) {
                const auto& size = kSizes[random.Next() % 6];
                x.Resize(*window, size[0], size[1]);
            }
        }
        const bool ended_by_itself = run->WaitForEnd(200ms).has_value();
        if (!ended_by_itself)
            x.CloseWindow(*window);
        const auto status = run->WaitForEnd(kEndBound);
        ASSERT_TRUE(status.has_value()) << "the program is still running after the close";
        ASSERT_TRUE(WIFEXITED(*status)) << "status " << *status << "; standard error:\n" << run->standard_error();
        // A program that read its last key just before the close (and is
        // slow to exit, as under the sanitizers) ends with its own code.
        if (ended_by_itself)
            EXPECT_EQ(storm.own_ends.count(WEXITSTATUS(*status)), 1u) << "exit code " << WEXITSTATUS(*status);
        else
            EXPECT_TRUE(WEXITSTATUS(*status) == kClosedStatus || storm.own_ends.count(WEXITSTATUS(*status)) == 1)
                << "exit code " << WEXITSTATUS(*status);
        EXPECT_EQ(run->standard_error(), "");
        std::cout << storm.program << ": " << (ended_by_itself ? "ended by itself" : "closed") << ", exit code "
                  << WEXITSTATUS(*status) << std::endl;
    }
}

} // namespace
