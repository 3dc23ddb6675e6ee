// The terminal host in the terminals schools have: the start in an 80x24
// window (the request to grow, and the 24-row view where the terminal does not
// grow), a window made too small while the program runs, the locale's codeset,
// a slow link that splits an escape sequence, and what TERM and COLORTERM
// say. Each case runs a real program on a pseudo-terminal and reads what it
// sent back through a terminal model.
#include "tests/robustness/pty_run.h"
#include "tests/support/terminal_model.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using robustness::EndsRestored;
using robustness::PtyRun;
using testsupport::TerminalModel;
using namespace std::chrono_literals;

// Feeds the model what the program sent since the last call.
class Screen {
public:
    Screen(PtyRun& run, TerminalModel& model) : run_(run), model_(model) {}
    TerminalModel& Now() {
        model_.Feed(std::string_view(run_.output()).substr(fed_));
        fed_ = run_.output().size();
        return model_;
    }
    size_t fed() const { return fed_; }

private:
    PtyRun& run_;
    TerminalModel& model_;
    size_t fed_ = 0;
};

int ExitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

constexpr const char* kPageBreak = "                                            Weiter mit ENTER, Ausstieg ESC";

TEST(TerminalView, StartsInAnEightyByTwentyFourWindowThatGrows) {
    PtyRun run("countloop", 80, 24);
    TerminalModel model(80, 24);
    Screen screen(run, model);
    ASSERT_TRUE(run.WaitFor("\x1b[8;25;80t")) << "no request to grow";
    screen.Now();
    run.Resize(80, 25); // the terminal honours it
    model.Resize(80, 25);
    ASSERT_TRUE(run.WaitFor("Anfangswert")) << run.standard_error();
    run.Type("0\r1\r0.1\r");
    ASSERT_TRUE(run.WaitFor("Ausstieg"));
    EXPECT_EQ(screen.Now().Row(1), "Demonstration der Ungenauigkeiten numerischer Rechenoperationen");
    EXPECT_EQ(model.Row(24), kPageBreak);
    run.Type("\x1b");
    EXPECT_EQ(ExitStatus(run.WaitForEnd()), 0);
    size_t restored_at = 0;
    EXPECT_TRUE(EndsRestored(run.output(), &restored_at));
    EXPECT_EQ(run.output().substr(restored_at), "\x1b[8;24;80t") << "the size it grew from is given back";
}

// A terminal that answers the request for its device attributes has handled
// the request to grow before it: the program starts at once at the size the
// terminal kept, and keys typed before the answer are the program's.
TEST(TerminalView, StartsAtOnceWhereTheTerminalAnswers) {
    PtyRun run("countloop", 80, 24);
    TerminalModel model(80, 24);
    Screen screen(run, model);
    ASSERT_TRUE(run.WaitFor("\x1b[8;25;80t\x1b[c")) << "no request to grow and for the answer";
    const auto answered = std::chrono::steady_clock::now();
    run.TypeFast("0\r\x1b[?64;1;2;6;22c");
    ASSERT_TRUE(run.WaitFor("Endwert")) << run.standard_error();
    EXPECT_LT(std::chrono::steady_clock::now() - answered, 250ms) << "the start waited although the terminal answered";
    run.Type("1\r0.1\r");
    ASSERT_TRUE(run.WaitFor("Ausstieg"));
    EXPECT_EQ(screen.Now().Row(3), "Anfangswert : 0") << "the key typed before the answer";
    EXPECT_EQ(model.Row(4), "Endwert     : 1") << "the answer gave no keys";
    run.Type("\x1b");
    EXPECT_EQ(ExitStatus(run.WaitForEnd()), 0);
    size_t restored_at = 0;
    EXPECT_TRUE(EndsRestored(run.output(), &restored_at));
    EXPECT_EQ(run.output().substr(restored_at), "") << "a size that did not grow is not asked for again";
}

// A tmux pane in an 80x24 window has 23 rows: the rows around the cursor are
// in view, as at 24 rows.
TEST(TerminalView, RunsInTwentyThreeRows) {
    PtyRun run("countloop", 80, 23);
    TerminalModel model(80, 23);
    Screen screen(run, model);
    ASSERT_TRUE(run.WaitFor("Anfangswert")) << run.standard_error();
    EXPECT_EQ(screen.Now().Row(3), "Anfangswert :");
    EXPECT_EQ(model.cursor_row(), 3);
    run.Type("0\r1\r0.1\r");
    ASSERT_TRUE(run.WaitFor("Ausstieg"));
    screen.Now();
    EXPECT_EQ(model.Row(model.cursor_row()), kPageBreak) << model.Text();
    EXPECT_EQ(model.Row(model.cursor_row() - 1), "x =  1.6000000000E+00") << "the rows above the cursor";
    run.Type("\r");
    ASSERT_TRUE(run.WaitFor("Schrittweite", screen.fed())) << "no second page";
    screen.Now();
    EXPECT_EQ(model.Row(model.cursor_row()), kPageBreak) << model.Text();
    EXPECT_EQ(model.Row(1).substr(0, 21), "x =  1.8000000000E+00") << "as much of the page as fits: " << model.Text();
    run.Type("\x1b");
    EXPECT_EQ(ExitStatus(run.WaitForEnd()), 0);
    EXPECT_TRUE(EndsRestored(run.output()));
    EXPECT_EQ(run.standard_error(), "");
}

TEST(TerminalView, RunsInTwentyFourRowsWhereTheTerminalStays) {
    PtyRun run("countloop", 80, 24);
    TerminalModel model(80, 24);
    Screen screen(run, model);
    ASSERT_TRUE(run.WaitFor("Anfangswert")) << run.standard_error();
    EXPECT_EQ(run.output().find("\x1b[8;25;80t"), 0u) << "the request comes first";
    EXPECT_EQ(screen.Now().Row(3), "Anfangswert :");
    EXPECT_EQ(model.cursor_row(), 3) << "the row being typed in is in view";
    EXPECT_EQ(model.cursor_column(), 15);
    EXPECT_TRUE(model.cursor_visible());
    run.Type("0\r1\r0.1\r");
    ASSERT_TRUE(run.WaitFor("Ausstieg"));
    EXPECT_EQ(screen.Now().Row(1), "Demonstration der Ungenauigkeiten numerischer Rechenoperationen");
    EXPECT_EQ(model.Row(24), kPageBreak) << model.Text();
    EXPECT_EQ(model.cursor_row(), 24);
    run.Type("\x1b");
    EXPECT_EQ(ExitStatus(run.WaitForEnd()), 0);
    EXPECT_TRUE(EndsRestored(run.output()));
    EXPECT_EQ(run.standard_error(), "");
}

// Made too small while running: a notice, the keys typed meanwhile kept, and
// the whole screen again once the terminal is large enough.
TEST(TerminalView, TooSmallWhileRunningShowsANoticeThenTheScreen) {
    PtyRun run("countloop", 100, 30);
    TerminalModel model(100, 30);
    Screen screen(run, model);
    ASSERT_TRUE(run.WaitFor("Anfangswert")) << run.standard_error();
    run.Type("0\r");
    ASSERT_TRUE(run.WaitFor("Endwert"));
    screen.Now();
    run.Resize(60, 20);
    model.Resize(60, 20);
    ASSERT_TRUE(run.WaitFor("klein", screen.fed()));
    EXPECT_EQ(screen.Now().Row(1), "Das Terminal ist zu klein: 60×20 Zeichen; das Programm");
    EXPECT_EQ(model.Row(2), "braucht mindestens 80×23. Sobald das Fenster groß genug ist,");
    EXPECT_FALSE(model.cursor_visible());
    run.Type("1\r0.1\r");
    std::this_thread::sleep_for(300ms);
    run.WaitFor("");
    EXPECT_EQ(run.output().size(), screen.fed()) << "nothing drawn while too small";
    run.Resize(100, 30);
    model.Resize(100, 30);
    ASSERT_TRUE(run.WaitFor("Ausstieg", screen.fed())) << "the keys typed meanwhile were lost";
    screen.Now();
    EXPECT_EQ(model.Row(1), "Demonstration der Ungenauigkeiten numerischer Rechenoperationen");
    EXPECT_EQ(model.Row(4), "Endwert     : 1");
    EXPECT_EQ(model.Row(24), kPageBreak);
    EXPECT_EQ(model.Row(26), "") << "nothing beyond the 25 rows";
    EXPECT_EQ(model.SgrAt(90, 28), "0;40") << "the area beyond the screen is black";
    EXPECT_TRUE(model.cursor_visible());
    run.Type("\x1b");
    EXPECT_EQ(ExitStatus(run.WaitForEnd()), 0);
    EXPECT_TRUE(EndsRestored(run.output()));
}

// A Latin-1 locale (here one not installed, named with its codeset): the
// screen in ISO-8859-1 with the line-drawing set, and a typed ä read as one.
TEST(TerminalView, Latin1Locale) {
    const PtyRun::Environment latin1 = {{"LANG", "de_DE.ISO-8859-1"}};
    {
        PtyRun run("pistab", 100, 30, latin1);
        TerminalModel model(100, 30, TerminalModel::Codeset::Latin1);
        Screen screen(run, model);
        ASSERT_TRUE(run.WaitFor("(->ESC)")) << run.standard_error();
        EXPECT_EQ(screen.Now().Row(1), "       n │   PI-Näherung │       sin(an)         Berechnung von PI :");
        EXPECT_EQ(model.Row(2), "─────────┼───────────────┼────────────────────   Approximation des Kreises");
        EXPECT_EQ(run.output().find("\xC3"), std::string::npos) << "no UTF-8 bytes";
        run.Type("\x1b");
        EXPECT_EQ(ExitStatus(run.WaitForEnd()), 0);
        EXPECT_TRUE(EndsRestored(run.output()));
    }
    {
        PtyRun run("countloop", 100, 30, latin1);
        TerminalModel model(100, 30, TerminalModel::Codeset::Latin1);
        Screen screen(run, model);
        ASSERT_TRUE(run.WaitFor("Anfangswert")) << run.standard_error();
        EXPECT_EQ(screen.Now().Row(2), "auf Grund der internen Darstellung (Beispiel Zählschleife) :");
        run.Type("\xE4");
        ASSERT_TRUE(run.WaitFor("\xE4", screen.fed())) << "the typed ä is not echoed";
        EXPECT_EQ(screen.Now().Row(3), "Anfangswert : ä");
    }
}

// Esc and the rest of the Up key 60 ms apart, as a slow link delivers them:
// the Up key, which at countloop's page break is a key other than Esc, so the
// pages go on. With the escape wait set shorter than the gap the same bytes
// are Esc, which ends countloop.
TEST(TerminalView, SplitEscapeSequence) {
    struct Case {
        PtyRun::Environment env;
        bool read_as_esc;
        const char* why;
    };
    const Case cases[] = {
        {{}, false, "the default escape wait"},
        {{{"MATHDEMO_ESCAPE_WAIT", "20"}}, true, "an escape wait of 20 ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PtyRun run("countloop", 100, 30, c.env);
        ASSERT_TRUE(run.WaitFor("Anfangswert")) << run.standard_error();
        run.Type("0\r1\r0.1\r");
        ASSERT_TRUE(run.WaitFor("Ausstieg"));
        const size_t before = run.output().size();
        run.TypeFast("\x1b");
        std::this_thread::sleep_for(60ms);
        run.TypeFast("[A");
        if (c.read_as_esc) {
            EXPECT_EQ(ExitStatus(run.WaitForEnd()), 0);
            continue;
        }
        EXPECT_TRUE(run.WaitFor("Ausstieg", before)) << "no next page";
        ASSERT_TRUE(run.Running()) << "read as Esc";
        run.Type("\x1b");
        EXPECT_EQ(ExitStatus(run.WaitForEnd()), 0);
        EXPECT_TRUE(EndsRestored(run.output()));
    }
}

// What TERM and COLORTERM say decides: a terminal that cannot place the
// cursor is refused; the Linux console gets no OSC strings (it would show
// them); rxvt, which cannot give its cursor colour back, gets no cursor colour
// and a cursor drawn as a reverse cell; a TERM with 256 colours gets the
// nearest of them; a terminal with 24-bit colour gets the PC's exact colours.
TEST(TerminalView, TermAndColourTerm) {
    {
        PtyRun run("pistab", 100, 30, {{"TERM", "dumb"}});
        EXPECT_EQ(ExitStatus(run.WaitForEnd()), 2);
        EXPECT_EQ(run.output(), "");
        EXPECT_EQ(run.standard_error(), "Dieses Terminal (TERM=dumb) kann den Cursor nicht setzen; das Programm "
                                        "braucht ein Terminal wie xterm.\n");
    }
    {
        PtyRun run("pistab", 100, 30, {{"TERM", "linux"}});
        ASSERT_TRUE(run.WaitFor("(->ESC)")) << run.standard_error();
        run.Type("\x1b");
        EXPECT_EQ(ExitStatus(run.WaitForEnd()), 0);
        EXPECT_EQ(run.output().find("\x1b]"), std::string::npos);
        EXPECT_TRUE(EndsRestored(run.output()));
    }
    {
        PtyRun run("countloop", 100, 30, {{"TERM", "rxvt-unicode-256color"}});
        TerminalModel model(100, 30);
        Screen screen(run, model);
        ASSERT_TRUE(run.WaitFor("Anfangswert")) << run.standard_error();
        EXPECT_EQ(screen.Now().SgrAt(15, 3), "0;38;5;248;48;5;16;7") << "the cursor cell after the prompt";
        EXPECT_FALSE(model.cursor_visible());
        run.Signal(SIGTERM);
        EXPECT_EQ(ExitStatus(run.WaitForEnd()), 128 + SIGTERM);
        EXPECT_EQ(run.output().find("\x1b]"), std::string::npos);
        EXPECT_TRUE(EndsRestored(run.output()));
    }
    {
        PtyRun run("pistab", 100, 30, {{"COLORTERM", "truecolor"}});
        TerminalModel model(100, 30);
        Screen screen(run, model);
        ASSERT_TRUE(run.WaitFor("(->ESC)")) << run.standard_error();
        EXPECT_EQ(screen.Now().SgrAt(8, 1), "0;38;2;170;170;170;48;2;0;0;0") << "light grey on black";
        EXPECT_EQ(model.SgrAt(90, 28), "0;48;2;0;0;0");
        run.Type("\x1b");
        EXPECT_EQ(ExitStatus(run.WaitForEnd()), 0);
        EXPECT_TRUE(EndsRestored(run.output()));
    }
}

} // namespace
