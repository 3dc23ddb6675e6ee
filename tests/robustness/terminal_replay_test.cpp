// Recording and replaying on the terminal host, on a pseudo-terminal: a
// countloop run recorded with MATHDEMO_RECORD (ended by Ctrl+C, which still
// names the file) replays headless to the screen the terminal showed; the
// step-by-step replay shows its mark in the terminal's title and advances
// one recorded key a press of F12; a recording's file that cannot be written
// stops the program before it starts; and a paste of 100 MB costs bounded
// memory, the lost keys ringing the bell.
#include "tests/robustness/pty_run.h"
#include "tests/support/headless_run.h"
#include "tests/support/tempfolder.h"
#include "tests/support/terminal_model.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using robustness::PtyRun;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// The terminal's screen after `bytes`, as the headless host dumps text: 25
// rows of 80 characters, each ending in a line feed.
std::string ScreenOf(const std::string& bytes) {
    testsupport::TerminalModel terminal(80, 25);
    terminal.Feed(bytes);
    std::string screen;
    for (int row = 1; row <= 25; ++row)
        screen += testsupport::Padded(terminal.Row(row)) + "\n";
    return screen;
}

constexpr char kF12[] = "\x1b[24~";

// countloop's first page of values, typed as a person types.
void TypeFirstPage(PtyRun& run) {
    ASSERT_TRUE(run.WaitFor("Anfangswert"));
    for (const char* keys : {"0", "\r", "1", "\r", "0", ".", "1", "\r"})
        run.Type(keys);
    ASSERT_TRUE(run.WaitFor("Ausstieg"));
}

TEST(TerminalReplay, ARecordingReplaysHeadlessToTheTerminalsScreen) {
    const testsupport::TempFolder temp("terminal-record");
    const auto recording = temp / "countloop.keys";
    std::string shown;
    {
        PtyRun run("countloop", 80, 25, {{"MATHDEMO_RECORD", recording.string()}});
        TypeFirstPage(run);
        shown = ScreenOf(run.output());
        run.TypeWithoutReading("\x03"); // Ctrl+C: the run ends by a signal
        const int status = run.WaitForEnd();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGINT) << status;
    }
    const std::string script = ReadFile(recording);
    EXPECT_EQ(script.rfind("{Adapter none}\n{Wait ", 0), 0u) << script;
    EXPECT_NE(script.find("{Enter}"), std::string::npos) << script;
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(temp.path()))
        ++files;
    EXPECT_EQ(files, 1u) << "no temporary file is left beside it";

    const auto replayed = testsupport::RunHeadless("countloop", "", {{{"MATHDEMO_KEYS_FILE", recording.string()}}});
    EXPECT_EQ(replayed.exit_code, 124) << replayed.standard_error;
    EXPECT_EQ(replayed.final_text(), shown);
}

TEST(TerminalReplay, StepByStepOneRecordedKeyAPressOfF12) {
    const testsupport::TempFolder temp("terminal-step");
    const auto recording = temp / "countloop.keys";
    std::ofstream(recording) << "{Adapter none}\n{Wait 900}7{Wait 800}{Enter}{Wait 700}9{Wait 600}{Enter}";
    PtyRun run("countloop", 80, 25, {{"MATHDEMO_KEYS_FILE", recording.string()}, {"MATHDEMO_REPLAY", "step"}});
    ASSERT_TRUE(run.WaitFor("Anfangswert"));
    EXPECT_NE(run.output().find("\x1b]2;▶ Wiedergabe Schritt für Schritt"), std::string::npos) << "the title";
    EXPECT_EQ(ScreenOf(run.output()).find("Anfangswert : 7"), std::string::npos) << "nothing without F12";

    struct Step {
        const char* comes; // the text the key brings
        const char* shows;
        const char* not_yet;
    };
    const Step steps[] = {{"7", "Anfangswert : 7", "Endwert"},
                          {"Endwert", "Endwert", "Endwert     : 9"},
                          {"9", "Endwert     : 9", "Schrittweite"},
                          {"Schrittweite", "Schrittweite", "Wiedergabe"}};
    for (const Step& step : steps) {
        const size_t from = run.output().size();
        run.Type(kF12);
        ASSERT_TRUE(run.WaitFor(step.comes, from)) << step.comes;
        const std::string screen = ScreenOf(run.output());
        EXPECT_NE(screen.find(step.shows), std::string::npos) << screen;
        EXPECT_EQ(screen.find(step.not_yet), std::string::npos) << "one key a press: " << screen;
    }
    EXPECT_NE(run.output().find("\x1b[23;2t"), std::string::npos) << "after the last key the title goes back";
    run.TypeWithoutReading("\x03");
    const int status = run.WaitForEnd();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGINT) << status;
}

TEST(TerminalReplay, ARecordingThatCannotBeWrittenStopsTheProgramBeforeItStarts) {
    PtyRun run("countloop", 80, 25, {{"MATHDEMO_RECORD", "/nonexistent/folder/countloop.keys"}});
    const int status = run.WaitForEnd();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(run.standard_error(),
              "MATHDEMO_RECORD: '/nonexistent/folder/countloop.keys' lässt sich nicht schreiben: die Datei oder "
              "der Ordner fehlt\n");
    EXPECT_EQ(run.output().find("Anfangswert"), std::string::npos);
}

// Seen: 847 MiB typed at linode's screen took 1.78 GB. The terminal keeps 15
// keys and loses the rest with the bell, so memory stays that of the program.
TEST(TerminalReplay, APasteOfAHundredMegabytesCostsBoundedMemory) {
    PtyRun run("countloop", 80, 25);
    ASSERT_TRUE(run.WaitFor("Anfangswert"));
    const std::string chunk(1 << 20, '1');
    const size_t from = run.output().size();
    for (int i = 0; i < 100; ++i)
        run.TypeFast(chunk);
    run.TypeFast("\x03"); // after the paste's tail, once the terminal has room for it
    const int status = run.WaitForEnd();
    ASSERT_NE(status, -1);
    EXPECT_GT(run.max_rss_kib(), 0);
#ifndef MATHDEMOS_SANITIZED
    EXPECT_LT(run.max_rss_kib(), 50 * 1024) << "KiB at most, of the program";
#else
    // The sanitizer keeps up to 256 MiB of freed memory from reuse, and its
    // shadow of it; an unbounded buffer would still take gigabytes.
    EXPECT_LT(run.max_rss_kib(), 1024 * 1024) << "KiB at most, of the program";
#endif
    std::printf("max RSS of countloop after a paste of 100 MiB: %ld KiB\n", run.max_rss_kib());
    EXPECT_NE(run.output().find('\a', from), std::string::npos) << "the lost keys rang the bell";
}

} // namespace
