// The launcher on a terminal: the menu, a program started from it with the
// terminal to itself, the menu again after the program's end, and Esc; the
// terminal is left as the shell had it. Cells that stay blank are not sent,
// so the texts waited for hold no blanks.
#include "tests/robustness/pty_run.h"
#include "tests/support/terminal_model.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace {

using robustness::EndsRestored;
using robustness::PtyRun;
using robustness::SameSettings;
using testsupport::TerminalModel;

TEST(LauncherTerminal, MenuProgramMenu) {
    PtyRun run("mathdemos", 80, 25);
    ASSERT_TRUE(run.WaitFor("sampleval")) << run.output();
    const size_t menu_end = run.output().size();
    run.Type("2");
    run.Type("\r");
    // pistab's table, on the terminal of its own.
    ASSERT_TRUE(run.WaitFor("3.14159")) << run.output().substr(menu_end);
    const size_t program_end = run.output().size();
    run.Type("\x1b");
    ASSERT_TRUE(run.WaitFor("Auswahl")) << run.output().substr(program_end);
    EXPECT_TRUE(run.Running()) << "the launcher ended with the program";
    run.Type("\x1b");
    const int status = run.WaitForEnd();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(EndsRestored(run.output()));
    EXPECT_TRUE(SameSettings(run.before(), run.now()));
}

// Ctrl+C in a program ends the program, not the launcher; the menu comes back.
TEST(LauncherTerminal, CtrlCEndsOnlyTheProgram) {
    PtyRun run("mathdemos", 80, 25);
    ASSERT_TRUE(run.WaitFor("sampleval")) << run.output();
    run.Type("\r"); // countloop, waiting for its first line
    ASSERT_TRUE(run.WaitFor("Anfangswert")) << run.output();
    run.Type("\x03");
    const size_t before = run.output().size();
    ASSERT_TRUE(run.WaitFor("Auswahl")) << run.output().substr(before);
    EXPECT_TRUE(run.Running());
    run.Type("\x1b");
    const int status = run.WaitForEnd();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(SameSettings(run.before(), run.now()));
}

// A program that fails keeps its screen and message on the shell's screen,
// with the launcher's notice below, until a key; then the menu is back with a
// line that names the exit status.
TEST(LauncherTerminal, AFailedProgramKeepsItsScreenUntilAKey) {
    PtyRun run("mathdemos", 80, 25);
    ASSERT_TRUE(run.WaitFor("sampleval")) << run.output();
    run.Type("\r"); // countloop
    ASSERT_TRUE(run.WaitFor("Anfangswert")) << run.output();
    // Typing reads what the terminal has meanwhile, which can already be the
    // program's end: what comes after the program's first page counts.
    const size_t before = run.output().size();
    run.Type("1E38\r");
    run.Type("1\r");
    run.Type("1E38\r"); // runtime error 205
    ASSERT_TRUE(run.WaitFor("Taste.", before)) << run.output().substr(before);
    const size_t kept_at = run.output().size();
    run.WaitFor(""); // a while with nothing more
    EXPECT_EQ(run.output().size(), kept_at) << "the menu came back without a key: " << run.output().substr(kept_at);
    TerminalModel shell(80, 25);
    shell.Feed(run.output());
    EXPECT_FALSE(shell.alternate());
    const std::string screen = shell.Text();
    const size_t error = screen.find("Runtime error 205 at 0001:0000.");
    const size_t notice = screen.find("countloop endete mit dem Exit-Code 205. Weiter mit einer Taste.");
    ASSERT_NE(error, std::string::npos) << screen;
    ASSERT_NE(notice, std::string::npos) << screen;
    EXPECT_LT(error, notice) << "the notice stands below the program's screen: " << screen;
    EXPECT_NE(screen.find("Endwert     : 1"), std::string::npos) << "the program's screen is kept: " << screen;

    run.Type("x");
    ASSERT_TRUE(run.WaitFor("Auswahl", kept_at)) << run.output().substr(kept_at);
    EXPECT_NE(run.output().find("Exit-Code", kept_at), std::string::npos) << "the notice under the menu";
    run.Type("\x1b");
    const int status = run.WaitForEnd();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(SameSettings(run.before(), run.now()));
}

// An arrow key as the key that brings the menu back is taken whole: its Esc
// does not end the menu.
TEST(LauncherTerminal, AnArrowKeyBringsTheMenuBack) {
    PtyRun run("mathdemos", 80, 25);
    ASSERT_TRUE(run.WaitFor("sampleval")) << run.output();
    run.Type("\r");
    ASSERT_TRUE(run.WaitFor("Anfangswert")) << run.output();
    const size_t before = run.output().size();
    run.Type("1E38\r1\r1E38\r");
    ASSERT_TRUE(run.WaitFor("Taste.", before)) << run.output().substr(before);
    const size_t kept_at = run.output().size();
    run.Type("\x1b[B");
    ASSERT_TRUE(run.WaitFor("Auswahl", kept_at)) << run.output().substr(kept_at);
    EXPECT_TRUE(run.Running()) << "the arrow key's Esc ended the menu";
    run.Type("\x1b");
    const int status = run.WaitForEnd();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
