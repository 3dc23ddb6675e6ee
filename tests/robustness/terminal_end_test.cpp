// The terminal host leaves the terminal as it found it, however a program
// ends: its normal end, a runtime error, Ctrl+C, SIGTERM, a crash signal. Each
// case runs a real program on a pseudo-terminal, with the terminal settings
// of a shell (canonical input, echo, signals), and compares the settings
// before and after, as `stty -g` would; the bytes the program sent must leave
// the alternate screen, show the cursor and reset the colours at the end, and
// a runtime error message must come after that, on the shell's screen.
// A hangup (the terminal window closed) must end the program too.
//
// Cells that stay blank are not sent, so the screen texts waited for contain
// no blanks.
#include "tests/support/headless_run.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kTimeout = 30s; // generous for the sanitizer build

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// A program on a fresh pseudo-terminal of the given size, as the session
// leader with the terminal as its controlling terminal. Its standard error
// goes to a file, so that sanitizer reports and host messages stay apart from
// the screen bytes.
class PtyRun {
public:
    PtyRun(const std::string& program, int columns, int rows)
    {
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
        tcgetattr(slave_, &before_);

        char err_template[] = "/tmp/terminal-end-XXXXXX";
        const int err_fd = mkstemp(err_template);
        err_path_ = err_template;
        const std::string path = testsupport::ProgramPath(program);
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            ioctl(slave_, TIOCSCTTY, 0);
            dup2(slave_, STDIN_FILENO);
            dup2(slave_, STDOUT_FILENO);
            dup2(err_fd, STDERR_FILENO);
            close(master_);
            close(slave_);
            close(err_fd);
            setenv("MATHDEMO_HOST", "terminal", 1);
            unsetenv("MATHDEMO_KEYS");
            execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(err_fd);
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }

    ~PtyRun()
    {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0)
            close(master_);
        close(slave_);
        unlink(err_path_.c_str());
    }

    // Reads what the program sent until `text` has appeared (false after the
    // time-out), then until it has been quiet for a moment.
    bool WaitFor(const std::string& text)
    {
        const auto deadline = Clock::now() + kTimeout;
        while (output_.find(text) == std::string::npos) {
            if (Clock::now() > deadline || !Pump(50))
                return false;
        }
        while (Pump(100) && got_more_) {
        }
        return true;
    }

    void Type(const std::string& bytes)
    {
        if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("cannot write to the pty");
        // Keys typed in one go would be one read for the program; a pause keeps
        // an Esc from being taken as the start of an escape sequence.
        std::this_thread::sleep_for(80ms);
    }

    void Signal(int sig) { kill(pid_, sig); }

    // Closes the terminal: the program's session gets a hangup.
    void HangUp()
    {
        close(master_);
        master_ = -1;
    }

    // Waits for the end of the program, reading its output meanwhile. Gives the
    // wait status, or -1 when it did not end within the time-out.
    int WaitForEnd()
    {
        const auto deadline = Clock::now() + kTimeout;
        int status = 0;
        while (Clock::now() < deadline) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                ended_ = true;
                if (master_ >= 0)
                    while (Pump(20) && got_more_) {
                    }
                return status;
            }
            if (master_ >= 0)
                Pump(10);
            else
                std::this_thread::sleep_for(10ms);
        }
        return -1;
    }

    const std::string& output() const { return output_; }
    std::string standard_error() const { return ReadFile(err_path_); }
    const struct termios& before() const { return before_; }
    struct termios now() const
    {
        struct termios t {};
        tcgetattr(slave_, &t);
        return t;
    }

private:
    // Reads what is there within `ms`; false when the terminal is gone.
    bool Pump(int ms)
    {
        got_more_ = false;
        struct pollfd fd {master_, POLLIN, 0};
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
            return n < 0 && (errno == EAGAIN || errno == EINTR);
        }
    }

    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
    bool got_more_ = false;
    struct termios before_ {};
    std::string output_;
    std::string err_path_;
};

// Compares the settings field by field, as `stty -g` lists them.
::testing::AssertionResult SameSettings(const struct termios& a, const struct termios& b)
{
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
            return ::testing::AssertionFailure() << "control character " << i << " was " << int(a.c_cc[i])
                                                 << ", is " << int(b.c_cc[i]);
    return ::testing::AssertionSuccess();
}

// Whether the screen bytes end in the shell's state: the last switch to the
// alternate screen, the last hidden cursor and the last colour setting each
// have their undoing after them. Gives where the restoring ends.
::testing::AssertionResult EndsRestored(const std::string& out, size_t* restored_at = nullptr)
{
    const size_t entered = out.rfind("\x1b[?1049h");
    if (entered == std::string::npos)
        return ::testing::AssertionFailure() << "the program never entered the alternate screen";
    const size_t left = out.rfind("\x1b[?1049l");
    if (left == std::string::npos || left < entered)
        return ::testing::AssertionFailure() << "the alternate screen was not left";
    const size_t hidden = out.rfind("\x1b[?25l");
    const size_t shown = out.rfind("\x1b[?25h");
    if (hidden != std::string::npos && (shown == std::string::npos || shown < hidden))
        return ::testing::AssertionFailure() << "the cursor stays hidden";
    const size_t coloured = out.rfind("\x1b[0;");
    const size_t reset = out.rfind("\x1b[0m");
    if (coloured != std::string::npos && (reset == std::string::npos || reset < coloured))
        return ::testing::AssertionFailure() << "the colours are not reset";
    if (restored_at != nullptr)
        *restored_at = left + std::strlen("\x1b[?1049l");
    return ::testing::AssertionSuccess();
}

struct Ending {
    int exit_code = -1; // for a normal exit
    int signal = 0;     // for a death by signal
};

void ExpectEnding(int status, const Ending& expected, const char* why)
{
    ASSERT_NE(status, -1) << why << ": the program did not end";
    if (expected.signal != 0) {
        ASSERT_TRUE(WIFSIGNALED(status)) << why << ": status " << status;
        EXPECT_EQ(WTERMSIG(status), expected.signal) << why;
    } else {
        ASSERT_TRUE(WIFEXITED(status)) << why << ": status " << status;
        EXPECT_EQ(WEXITSTATUS(status), expected.exit_code) << why;
    }
}

// A screen text to wait for, then the keys to type (pieces apart by '|').
struct Step {
    const char* ready;
    const char* keys;
};

// What is typed or done to a running program, and how it must end.
struct Case {
    const char* program;
    std::vector<Step> steps;
    int signal; // sent after the steps, or 0
    Ending ending;
    const char* message; // expected on the shell's screen after the restore, or ""
    const char* why;
};

void TypePieces(PtyRun& run, const std::string& keys)
{
    size_t start = 0;
    while (start < keys.size()) {
        const size_t bar = keys.find('|', start);
        run.Type(keys.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
}

TEST(TerminalEnd, EveryEndRestoresTheTerminal)
{
    const Case cases[] = {
        {"pistab", {{"(->ESC)", "a|\x1b"}}, 0, {0, 0}, "", "normal end with Esc"},
        {"countloop", {{"Anfangswert", "0\r|0.5\r|0.25\r"}, {"5.0000000000E-01", "\r"}}, 0, {0, 0}, "",
         "normal end after the loop met its end value"},
        {"countloop", {{"Anfangswert", "1E38\r|0\r|1E38\r"}}, 0, {205, 0}, "Runtime error 205 at ",
         "runtime error 205 (overflow)"},
        {"countloop", {{"Anfangswert", "12|\x03"}}, 0, {130, 0}, "", "Ctrl+C in a line entry"},
        {"countloop", {{"Anfangswert", "0\r|1\r|0\r"}, {"Ausstieg", "\x03"}}, 0, {130, 0}, "",
         "Ctrl+C at a page break"},
        {"piunstab", {{"(->ESC)", ""}}, SIGTERM, {143, 0}, "", "SIGTERM at a key wait"},
        {"countloop", {{"Anfangswert", "0\r"}}, SIGQUIT, {131, 0}, "", "SIGQUIT (Ctrl+\\)"},
        {"pistab", {{"(->ESC)", ""}}, SIGSEGV, {-1, SIGSEGV}, "", "a crash signal: restored, then its default action"},
        // A terminal has no graphics: the graphics programs end with their
        // failure, and the terminal must be restored for that too.
        {"probnet", {}, 0, {1, 0}, "Graphics init error: ", "probnet: its start-up message"},
        {"linode", {{"Fachgruppe", " "}, {"Fall", "1|\r"}}, 0, {1, 0}, "Graphics error: ",
         "linode: at the first graphics operation of a stage"},
        {"trigkurv", {{"TASTENDRUCK", " "}, {"WÄHLEN", "\x1bOP"}, {"FEHLER", " "}}, 0, {1, 0}, "",
         "trigkurv: the VGA error box, then a key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PtyRun run(c.program, 100, 30);
        for (const Step& step : c.steps) {
            ASSERT_TRUE(run.WaitFor(step.ready)) << "no '" << step.ready << "' on the screen:\n" << run.output();
            TypePieces(run, step.keys);
        }
        if (c.signal != 0)
            run.Signal(c.signal);
        ExpectEnding(run.WaitForEnd(), c.ending, c.why);
        EXPECT_TRUE(SameSettings(run.before(), run.now()));
        size_t restored_at = 0;
        EXPECT_TRUE(EndsRestored(run.output(), &restored_at));
        if (*c.message != '\0') {
            const size_t message = run.output().rfind(c.message);
            ASSERT_NE(message, std::string::npos) << run.output();
            EXPECT_GE(message, restored_at) << "the message went to the alternate screen";
        }
        EXPECT_EQ(run.standard_error(), "");
    }
}

TEST(TerminalEnd, HangupEndsTheProgram)
{
    PtyRun run("countloop", 100, 30);
    ASSERT_TRUE(run.WaitFor("Anfangswert"));
    run.HangUp();
    const int status = run.WaitForEnd();
    ASSERT_NE(status, -1) << "the program goes on without its terminal";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGHUP) << "status " << status;
}

TEST(TerminalEnd, TooSmallATerminalIsLeftAlone)
{
    PtyRun run("countloop", 79, 25);
    const int status = run.WaitForEnd();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_TRUE(SameSettings(run.before(), run.now()));
    EXPECT_EQ(run.output().find("\x1b[?1049h"), std::string::npos) << "the screen was switched";
    EXPECT_NE(run.standard_error().find("at least 80x25"), std::string::npos) << run.standard_error();
}

} // namespace
