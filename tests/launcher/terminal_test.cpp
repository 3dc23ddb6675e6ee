// The launcher on a terminal: the menu, a program started from it with the
// terminal to itself, the menu again after the program's end, and Esc; the
// terminal is left as the shell had it. Cells that stay blank are not sent,
// so the texts waited for hold no blanks.
#include "tests/robustness/pty_run.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace {

using robustness::EndsRestored;
using robustness::PtyRun;
using robustness::SameSettings;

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

// A program that fails leaves a line under the menu with its exit status.
TEST(LauncherTerminal, AFailedProgramIsNamedUnderTheMenu) {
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
    ASSERT_TRUE(run.WaitFor("Exit-Code", before)) << run.output().substr(before);
    EXPECT_NE(run.output().find("205.", before), std::string::npos) << run.output().substr(before);
    run.Type("\x1b");
    const int status = run.WaitForEnd();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
