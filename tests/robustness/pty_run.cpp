// Running a program on a pseudo-terminal.
#include "tests/robustness/pty_run.h"

#include "platform/settings.h"
#include "tests/support/headless_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace robustness {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

} // namespace

PtyRun::PtyRun(const std::string& program, int columns, int rows, const Environment& env) {
    // openpty takes the size along, so the terminal already has it when the program starts and
    // asks.
    struct winsize size {};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
        throw std::runtime_error("openpty failed");
    // A shell's settings, whatever the defaults of this system's ptys.
    struct termios t {};
    tcgetattr(slave_, &t);
    t.c_iflag |= ICRNL | IXON;
    t.c_oflag |= OPOST | ONLCR;
    t.c_lflag |= ICANON | ECHO | ECHOE | ISIG | IEXTEN;
    t.c_cc[VINTR] = 3;
    t.c_cc[VMIN] = 1;
    tcsetattr(slave_, TCSANOW, &t);
    // Read back from the terminal, not copied from `t`, so that before_ holds what the driver
    // really took on: this is what SameSettings is given to compare with the end.
    tcgetattr(slave_, &before_);

    char err_template[] = "/tmp/pty-run-XXXXXX";
    const int err_fd = mkstemp(err_template);
    // mkstemp writes the unique name into the template itself, so the path is right only after the
    // call.
    err_path_ = err_template;
    const std::string path = testsupport::ProgramPath(program);
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        // The order matters: setsid gives the child a session without a controlling terminal, and
        // only such a session leader can take one with TIOCSCTTY. Without it, a typed Ctrl+C would
        // raise no SIGINT in the child.
        setsid();
        ioctl(slave_, TIOCSCTTY, 0);
        dup2(slave_, STDIN_FILENO);
        dup2(slave_, STDOUT_FILENO);
        dup2(err_fd, STDERR_FILENO);
        // The child must not keep the test's end: while any copy of master_ is open, closing it in
        // HangUp hangs nothing up.
        close(master_);
        close(slave_);
        close(err_fd);
        setenv("MATHDEMO_HOST", "terminal", 1);
        setenv("TERM", "xterm", 1);
        setenv("LANG", "C.UTF-8", 1);
        for (const char* name : {"MATHDEMO_KEYS", "MATHDEMO_ESCAPE_WAIT", "LC_ALL", "LC_CTYPE", "COLORTERM"})
            unsetenv(name);
        // Applied last, so that a test can override each variable set or removed above.
        for (const auto& [name, value] : env) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. 127 is the shell's code for a command not found, and
        // _exit leaves out the exit handlers and stdio buffers copied from the test process.
        _exit(127);
    }
    close(err_fd);
    // Pump reads until nothing is left and TypeFast writes until there is no room; with a blocking
    // descriptor both would hang there and miss their time-outs.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    // Lets WaitForEnd poll for the program's end and its output together. If the call fails the
    // value is -1, which poll ignores, and the end is then noticed by the 100 ms polling.
    pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

PtyRun::~PtyRun() {
    // Once ended_ is set the child has been reaped and its pid may belong to another process, so
    // it must not be signalled. The waitpid leaves no zombie behind.
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0)
        close(master_);
    if (slave_ >= 0)
        close(slave_);
    if (pidfd_ >= 0)
        close(pidfd_);
    unlink(err_path_.c_str());
}

bool PtyRun::WaitFor(const std::string& text, size_t from) {
    const auto deadline = Clock::now() + kTimeout;
    // Each search starts again at `from`, so a text split over two reads is found too.
    while (output_.find(text, from) == std::string::npos) {
        if (Clock::now() > deadline || !Pump(50))
            return false;
    }
    // Pump gives true for silence as well, so got_more_ decides: output after 60 ms starts another
    // wait, 100 ms without a byte ends the loop.
    while (Pump(100) && got_more_) {
    }
    return true;
}

bool PtyRun::Sees(const std::string& text, size_t from) {
    const auto deadline = Clock::now() + kTimeout;
    while (output_.find(text, from) == std::string::npos) {
        if (Clock::now() > deadline || !Pump(50))
            return false;
    }
    return true;
}

bool PtyRun::WaitUntilRead() {
    const auto deadline = Clock::now() + kTimeout;
    for (;;) {
        int unread = 0;
        // Asked on the program's side, this counts typed bytes still waiting in the terminal's
        // input queue.
        if (ioctl(slave_, FIONREAD, &unread) != 0 || unread == 0)
            return true;
        if (Clock::now() > deadline || !Running())
            return false;
        // Taking the output matters here: a program blocked in a write would never get back to
        // reading its input. The 1 ms also paces the loop.
        Pump(1);
    }
}

std::string PtyRun::SleepsIn() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string pid, name, state;
    stat >> pid >> name >> state; // the name is in parentheses, without blanks for this build's programs
    // Only an interruptible sleep counts; in another state, or when the file cannot be read, the
    // empty result makes both BlockedWriting and WaitsForInput false.
    if (state != "S")
        return "";
    std::ifstream wchan("/proc/" + std::to_string(pid_) + "/wchan");
    std::string function;
    wchan >> function;
    return function;
}

bool PtyRun::BlockedWriting() const { return SleepsIn() == "wait_woken"; }

bool PtyRun::WaitsForInput() const { return SleepsIn() == "do_sys_poll"; }

void PtyRun::Type(const std::string& bytes) {
    TypeFast(bytes);
    std::this_thread::sleep_for(std::chrono::milliseconds(platform::kDefaultEscapeWaitMs) + 100ms);
}

void PtyRun::TypeFast(const std::string& bytes) {
    size_t written = 0;
    auto deadline = Clock::now() + kTimeout;
    while (written < bytes.size()) {
        // The terminal may take only part: if 4 of 10 bytes go in, the next write starts at byte
        // 4.
        const ssize_t n = write(master_, bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            written += static_cast<size_t>(n);
            // Renewed with each progress, so the time-out limits a standstill and not the whole
            // text.
            deadline = Clock::now() + kTimeout;
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            throw std::runtime_error("cannot write to the pty");
        } else if (Clock::now() > deadline) {
            throw std::runtime_error("the program does not read its terminal");
        }
        Pump(0); // the program may be blocked writing its screen
    }
}

void PtyRun::TypeWithoutReading(const std::string& bytes) {
    // One write and no retry: since master_ does not block, a full terminal gives a short count or
    // an error, and both throw.
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("cannot write to the pty");
}

void PtyRun::Signal(int sig) { kill(pid_, sig); }

void PtyRun::Resize(int columns, int rows) {
    struct winsize size {};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &size);
}

void PtyRun::ReadAtMost(size_t max) {
    char buffer[4096];
    // A call gives at most one buffer, so ReadAtMost(10000) reads 4096 bytes or fewer. With
    // nothing there, read gives -1 and output_ stays as it is.
    const ssize_t n = read(master_, buffer, std::min(max, sizeof buffer));
    if (n > 0)
        output_.append(buffer, static_cast<size_t>(n));
}

size_t PtyRun::Unread() const {
    int count = 0;
    if (ioctl(master_, FIONREAD, &count) != 0)
        return 0;
    return static_cast<size_t>(count);
}

void PtyRun::HangUp() {
    close(master_);
    // Marks the end as closed for the destructor, WaitForEnd and ReadToTheEnd, which all test for
    // a negative value.
    master_ = -1;
}

int PtyRun::WaitForEnd() {
    const auto deadline = Clock::now() + kTimeout;
    while (Running()) {
        if (Clock::now() > deadline)
            return -1;
        // Wakes at the program's end or at new output; the 100 ms limit brings the loop back to
        // its deadline when neither comes.
        struct pollfd fds[2] = {{pidfd_, POLLIN, 0}, {master_, POLLIN, 0}};
        if (master_ >= 0) {
            if (poll(fds, 2, 100) > 0 && fds[1].revents != 0)
                Pump(0);
        } else {
            poll(fds, 1, 100);
        }
    }
    ReadToTheEnd();
    return status_;
}

// The program has ended; once the test's end of the terminal is closed too,
// reading gives everything it sent and then the terminal's end.
void PtyRun::ReadToTheEnd() {
    // Running calls this when it sees the end, WaitForEnd once more; the second call stops here,
    // so after_ is kept.
    if (slave_ < 0)
        return;
    // Must come before the close, after which now() has only after_ to give.
    tcgetattr(slave_, &after_);
    close(slave_);
    slave_ = -1;
    if (master_ < 0)
        return;
    const auto deadline = Clock::now() + kTimeout;
    // With the last descriptor of the program's side closed, Pump gives false at the terminal's
    // end. The deadline covers a child process that still holds the terminal open.
    while (Pump(100) && Clock::now() < deadline) {
    }
}

bool PtyRun::Running() {
    struct rusage usage {};
    // A child can be reaped only once, hence the test of ended_ first. WNOHANG gives 0 while the
    // program runs; wait4 is used because it reports the memory use too.
    if (!ended_ && wait4(pid_, &status_, WNOHANG, &usage) == pid_) {
        ended_ = true;
        max_rss_kib_ = usage.ru_maxrss;
        ReadToTheEnd();
    }
    return !ended_;
}

std::string PtyRun::standard_error() const { return ReadFile(err_path_); }

struct termios PtyRun::now() const {
    if (slave_ < 0)
        return after_;
    struct termios t {};
    tcgetattr(slave_, &t);
    return t;
}

// Reads what is there within `ms`; false when the terminal is gone.
bool PtyRun::Pump(int ms) {
    got_more_ = false;
    struct pollfd fd {
        master_, POLLIN, 0
    };
    // A time-out and an interrupted poll both count as a terminal still there. After HangUp the
    // descriptor is -1, so this just waits `ms`.
    if (poll(&fd, 1, ms) <= 0)
        return true;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0) {
            output_.append(buffer, static_cast<size_t>(n));
            got_more_ = true;
            continue;
        }
        // EAGAIN means that all present bytes are taken. A read of 0 or another error, such as
        // Linux's EIO once the other side is closed, means the terminal is gone.
        return n < 0 && (errno == EAGAIN || errno == EINTR);
    }
}

// Field by field, so that a failure names what changed.
::testing::AssertionResult SameSettings(const struct termios& a, const struct termios& b) {
    if (a.c_iflag != b.c_iflag)
        return ::testing::AssertionFailure() << "input flags " << std::hex << a.c_iflag << " became " << b.c_iflag;
    if (a.c_oflag != b.c_oflag)
        return ::testing::AssertionFailure() << "output flags " << std::hex << a.c_oflag << " became " << b.c_oflag;
    if (a.c_cflag != b.c_cflag)
        return ::testing::AssertionFailure() << "control flags " << std::hex << a.c_cflag << " became " << b.c_cflag;
    if (a.c_lflag != b.c_lflag)
        return ::testing::AssertionFailure() << "local flags " << std::hex << a.c_lflag << " became " << b.c_lflag;
    for (int i = 0; i < NCCS; ++i)
        if (a.c_cc[i] != b.c_cc[i])
            return ::testing::AssertionFailure()
                   << "control character " << i << " was " << int(a.c_cc[i]) << ", is " << int(b.c_cc[i]);
    return ::testing::AssertionSuccess();
}

// Whether the screen bytes end in the shell's state: the last switch to the
// alternate screen, the last hidden cursor and the last colour setting each
// have their undoing after them. Gives where the restoring ends.
::testing::AssertionResult EndsRestored(const std::string& out, size_t* restored_at) {
    const size_t entered = out.rfind("\x1b[?1049h");
    if (entered == std::string::npos)
        return ::testing::AssertionFailure() << "the program never entered the alternate screen";
    const size_t left = out.rfind("\x1b[?1049l");
    // Only the last switches count: entered at 0, left at 500 and entered again at 900 fails,
    // since 500 < 900.
    if (left == std::string::npos || left < entered)
        return ::testing::AssertionFailure() << "the alternate screen was not left";
    const size_t hidden = out.rfind("\x1b[?25l");
    const size_t shown = out.rfind("\x1b[?25h");
    if (hidden != std::string::npos && (shown == std::string::npos || shown < hidden))
        return ::testing::AssertionFailure() << "the cursor stays hidden";
    // A colour setting starts with its own reset, as in "\x1b[0;37;40m"; the semicolon tells it
    // from the plain reset "\x1b[0m".
    const size_t coloured = out.rfind("\x1b[0;");
    const size_t reset = out.rfind("\x1b[0m");
    if (coloured != std::string::npos && (reset == std::string::npos || reset < coloured))
        return ::testing::AssertionFailure() << "the colours are not reset";
    struct Mode {
        const char* set;
        const char* undone;
        const char* what;
    };
    const Mode modes[] = {
        {"\x1b(0", "\x1b(B", "the line-drawing set stays"},
        {"\x1b[?1007l", "\x1b[?1007r", "the mouse wheel's mode is not restored"},
        {"\x1b[?1036h", "\x1b[?1036r", "Alt's mode is not restored"},
        {"\x1b]12;", "\x1b]112\x07", "the cursor colour is not reset"},
    };
    for (const Mode& mode : modes) {
        const size_t set = out.rfind(mode.set);
        const size_t undone = out.rfind(mode.undone);
        if (set != std::string::npos && (undone == std::string::npos || undone < set))
            return ::testing::AssertionFailure() << mode.what;
    }
    // The loop passes a mode that was never set, so the two that a run must set are asked for
    // here.
    if (out.find("\x1b[?1007l") == std::string::npos || out.find("\x1b[?1036h") == std::string::npos)
        return ::testing::AssertionFailure() << "the modes of the run were not set";
    if (restored_at != nullptr)
        *restored_at = left + std::strlen("\x1b[?1049l");
    return ::testing::AssertionSuccess();
}

} // namespace robustness
