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
#include "mathcore/fatal.h"
#include "platform/calls/textcalls.h"
#include "platform/program.h"
#include "tests/robustness/pty_run.h"
#include "tests/support/terminal_model.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using robustness::EndsRestored;
using robustness::PtyRun;
using robustness::SameSettings;
using testsupport::TerminalModel;

struct Ending {
    int exit_code = -1; // for a normal exit
    int signal = 0;     // for a death by signal
};

void ExpectEnding(int status, const Ending& expected, const char* why) {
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
    const char* kept;    // a text of the screen above the message that stays there too
    const char* why;
};

// The text of screen bytes: escape sequences, CR and LF taken out, so that a
// row wrapped on the screen reads on.
std::string PlainText(const std::string& bytes) {
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            i += 2;
            while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7e))
                ++i;
        } else if (bytes[i] != '\r' && bytes[i] != '\n') {
            text += bytes[i];
        }
    }
    return text;
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

void TypePieces(PtyRun& run, const std::string& keys) {
    size_t start = 0;
    while (start < keys.size()) {
        const size_t bar = keys.find('|', start);
        run.Type(keys.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
}

TEST(TerminalEnd, EveryEndRestoresTheTerminal) {
    const Case cases[] = {
        {"pistab", {{"(->ESC)", "a|\x1b"}}, 0, {0, 0}, "", "", "normal end with Esc"},
        {"countloop",
         {{"Anfangswert", "0\r|0.5\r|0.25\r"}, {"5.0000000000E-01", "\r"}},
         0,
         {0, 0},
         "",
         "",
         "normal end after the loop met its end value"},
        {"countloop",
         {{"Anfangswert", "1E38\r|0\r|1E38\r"}},
         0,
         {mathcore::RuntimeError::FloatOverflow, 0},
         "Runtime error 205 at 0001:0000.",
         "Anfangswert : 1E38",
         "runtime error 205 (overflow)"},
        {"countloop", {{"Anfangswert", "12|\x03"}}, 0, {130, 0}, "", "", "Ctrl+C in a line entry"},
        {"countloop",
         {{"Anfangswert", "0\r|1\r|0\r"}, {"Ausstieg", "\x03"}},
         0,
         {130, 0},
         "",
         "",
         "Ctrl+C at a page break"},
        {"piunstab", {{"(->ESC)", ""}}, SIGTERM, {143, 0}, "", "", "SIGTERM at a key wait"},
        {"pistab", {{"(->ESC)", "\x1a|\x1a|\x1b"}}, 0, {0, 0}, "", "", "Ctrl+Z is a key there, not a suspend"},
        {"countloop", {{"Anfangswert", "0\r"}}, SIGQUIT, {131, 0}, "", "", "SIGQUIT (Ctrl+\\)"},
        {"pistab",
         {{"(->ESC)", ""}},
         SIGSEGV,
         {-1, SIGSEGV},
         "",
         "",
         "a crash signal: restored, then its default action"},
        // A terminal has no graphics: the graphics programs end with their
        // failure, and the terminal must be restored for that too.
        {"probnet", {}, 0, {1, 0}, "Graphics init error: ", "", "probnet: its start-up message"},
        {"linode",
         {{"Fachgruppe", " "}, {"Fall", "1|\r"}},
         0,
         {1, 0},
         "Graphics error: graphics not initialized (InitGraph missing or failed)",
         "Fall = 1",
         "linode: at the first graphics operation of a stage"},
        {"trigkurv",
         {{"TASTENDRUCK", " "}, {"WÄHLEN", "\x1bOP"}, {"FEHLER", " "}},
         0,
         {1, 0},
         "",
         "",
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
        // After a message the last text screen stays on the shell's screen,
        // the message once in its place; a normal end leaves nothing there.
        const std::string shell_screen = PlainText(run.output().substr(restored_at));
        if (*c.message != '\0') {
            EXPECT_EQ(Occurrences(shell_screen, c.message), 1u) << shell_screen;
            if (*c.kept != '\0') {
                EXPECT_EQ(Occurrences(shell_screen, c.kept), 1u) << shell_screen;
                EXPECT_LT(shell_screen.find(c.kept), shell_screen.find(c.message)) << shell_screen;
            }
        } else {
            EXPECT_EQ(shell_screen, "") << "a normal end leaves the shell's screen as it was";
        }
        EXPECT_EQ(run.standard_error(), "");
    }
}

// A terminal without an alternate screen (GNU screen by default, the Linux
// console) keeps what the run drew: at the end it must be cleared in the
// terminal's own colours, not left black, and after a runtime error the kept
// screen stands there, each of its rows black across all 80 columns.
TEST(TerminalEnd, WithoutAnAlternateScreenTheEndLeavesItClean) {
    struct Case {
        const char* program;
        const char* ready;
        const char* keys;
        const char* message; // on the screen after the end, or ""
    };
    const Case cases[] = {
        {"pistab", "(->ESC)", "\x1b", ""},
        {"countloop", "Anfangswert", "1E38\r0\r1E38\r", "Runtime error 205 at 0001:0000."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        PtyRun run(c.program, 100, 30);
        ASSERT_TRUE(run.WaitFor(c.ready)) << run.standard_error();
        run.Type(c.keys);
        ASSERT_NE(run.WaitForEnd(), -1);
        TerminalModel screen(100, 30, TerminalModel::Codeset::Utf8, TerminalModel::Screens::NormalOnly);
        screen.Feed(run.output());
        EXPECT_TRUE(screen.cursor_visible());
        const std::string text = screen.Text();
        const int kept_rows = *c.message == '\0' ? 0 : screen.cursor_row() - 1;
        if (*c.message != '\0') {
            EXPECT_EQ(screen.Row(kept_rows), c.message) << text;
            for (int row = 1; row <= kept_rows; ++row) {
                EXPECT_EQ(screen.SgrAt(1, row), "0;37;40") << "row " << row;
                EXPECT_EQ(screen.SgrAt(80, row), "0;37;40") << "row " << row << " black to its end";
                EXPECT_EQ(screen.SgrAt(81, row), "0") << "row " << row;
            }
        }
        for (int row = kept_rows + 1; row <= 30; ++row) {
            EXPECT_EQ(screen.Row(row), "") << "row " << row << ":\n" << text;
            EXPECT_EQ(screen.SgrAt(1, row), "0") << "row " << row << " in the terminal's colours";
            EXPECT_EQ(screen.SgrAt(100, row), "0") << "row " << row << " in the terminal's colours";
        }
    }
}

// Ends that the host itself gives a reason for: the reason is written once the
// host has ended (the terminal restored), so that it stands on the shell's
// screen and not on one the end takes away.
TEST(TerminalEnd, TheReasonOfAnAbortedRunComesAfterTheHostsEnd) {
    class AbortingHost final : public platform::Host {
    public:
        bool HasGraphics() const override { return false; }
        void Present(const platform::Picture&) override {}
        platform::Key WaitKey() override { throw platform::RunAborted{1, "the reason"}; }
        bool KeyAvailable() override { return false; }
        void Delay(int) override {}
        void Sound(int) override {}
        void NoSound() override {}
        void Bell() override {}
        void StandardOutput(std::string_view) override {}
        int Finish(const platform::Picture&, const platform::RunEnd& end) override {
            std::fputs("the host has ended\n", stderr);
            return end.exit_code;
        }
    };
    ::testing::internal::CaptureStderr();
    const int status =
        platform::RunOnHost(std::make_unique<AbortingHost>(), platform::Adapter::None, [] { platform::ReadKey(); });
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "the host has ended\nthe reason\n");
    EXPECT_EQ(status, 1);
}

TEST(TerminalEnd, HangupEndsTheProgram) {
    PtyRun run("countloop", 100, 30);
    ASSERT_TRUE(run.WaitFor("Anfangswert"));
    run.HangUp();
    const int status = run.WaitForEnd();
    ASSERT_NE(status, -1) << "the program goes on without its terminal";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGHUP) << "status " << status;
}

// A terminal below 80x23 is asked to grow (and for its device attributes,
// whose answer would end the wait); one that does not grow is left as it was,
// with the reason in German.
TEST(TerminalEnd, TooSmallATerminalIsLeftAlone) {
    PtyRun run("countloop", 79, 25);
    const int status = run.WaitForEnd();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_TRUE(SameSettings(run.before(), run.now()));
    EXPECT_EQ(run.output(), "\x1b[8;25;80t\x1b[c") << "only the request to grow";
    EXPECT_EQ(run.standard_error(), "Das Terminal hat 79×25 Zeichen; das Programm braucht mindestens 80×23. "
                                    "Bitte das Fenster vergrößern und das Programm neu starten.\n");
}

} // namespace
