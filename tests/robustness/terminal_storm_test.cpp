// Key storms through the terminal host: seeded random terminal input (keys,
// escape sequences of function and cursor keys, Alt+letter, UTF-8 letters,
// broken sequences and stray bytes) typed into a program on a pseudo-terminal
// in bursts of random length, so that sequences are split across reads (now
// and then the storm waits until the program has read every byte typed) and,
// in every other run, where the host waits for no rest of an escape sequence,
// decoded as they stand; while the terminal changes its size now and then. No crash, no
// sanitizer report, no hang; a program that ends by itself ends with one of
// its exit codes, one that is still running at the end of its storm is ended
// with SIGTERM; either way the terminal must be restored.
//
// Ctrl+C and Ctrl+\ are left out: they end the program by design (see the
// terminal end tests). So is Ctrl+Z: the program takes it as a key, but typed
// in the moment after the program has ended and given the terminal back, it
// is the shell's suspend character again, and the terminal then throws away
// the screen bytes not yet read (the end tests check Ctrl+Z as a key).
#include "mathcore/fatal.h"
#include "tests/robustness/pty_run.h"
#include "tests/robustness/storm.h"
#include "tests/support/testsettings.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using robustness::PtyRun;

struct Weighted {
    std::string bytes;
    int weight;
};

const std::vector<Weighted> kCommon = {
    {"\x1bOP", 2}, {"\x1bOQ", 1},    {"\x1b[15~", 1}, {"\x1b[21~", 1}, {"\x1b[24~", 1}, {"\x1b[A", 2},
    {"\x1b[D", 1}, {"\x1b[1;5C", 1}, {"\x1b[H", 1},   {"\x1b[3~", 1},  {"\x1b[[A", 1},  {"\x1bOM", 1},
    {"\x1bx", 1},  {"\x1b", 2},      {"\x1b[", 1},    {"\x1b[1;", 1},  {"\x1bO", 1},    {"\x1b[?1;2c", 1},
    {"\r\n", 1},   {"\n", 1},        {"\x7f", 4},     {"\b", 1},       {"\t", 1},       {"ä", 1},
    {"ß", 1},      {"\xe2\x94", 1},  {"\xff", 1},     {"\x80", 1},     {"\x01", 1},     {std::string(1, '\0'), 1},
    {"€", 1},      {"\x04", 1},      {"\x0f", 1},     {"\x16", 1},
};

struct TerminalStorm {
    const char* program;
    std::vector<Weighted> keys; // besides kCommon
    std::set<int> own_ends;
};

std::vector<Weighted> Digits(int weight) {
    std::vector<Weighted> d;
    for (char c = '0'; c <= '9'; ++c)
        d.push_back({std::string(1, c), weight});
    return d;
}

std::vector<Weighted> Join(std::vector<Weighted> a, const std::vector<Weighted>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Every program that runs on a terminal at all: the graphics programs get as
// far as their graphics start and end there with exit code 1.
const std::vector<TerminalStorm> kStorms = {
    {"countloop",
     Join(Digits(6), {{"\r", 20}, {".", 6}, {"-", 3}, {"E", 2}, {" ", 30}, {"0.1\r", 6}, {"1E38\r", 2}}),
     {0, mathcore::RuntimeError::FloatOverflow}},
    {"pistab", {{"a", 20}, {" ", 20}, {"\r", 20}}, {0}},
    {"piunstab", {{"a", 20}, {" ", 20}, {"\r", 20}}, {0}},
    {"trigkurv", Join(Digits(2), {{" ", 20}, {"\r", 10}, {"n", 5}}), {0, 1}},
    {"linode", Join(Digits(4), {{"\r", 20}, {"x", 5}, {"e", 2}}), {0, 1}},
};

#ifdef MATHDEMOS_SANITIZED
constexpr int kBytesPerProgram = 20000;
#else
constexpr int kBytesPerProgram = 40000;
#endif
constexpr int kBytesPerRun = 4000;

std::string Burst(const std::vector<Weighted>& table, robustness::Random& random, int length) {
    int total = 0;
    for (const Weighted& w : table)
        total += w.weight;
    std::string out;
    while (static_cast<int>(out.size()) < length) {
        int pick = static_cast<int>(random.Below(static_cast<uint64_t>(total)));
        for (const Weighted& w : table) {
            if (pick < w.weight) {
                out += w.bytes;
                break;
            }
            pick -= w.weight;
        }
    }
    return out;
}

// Control bytes as \xNN, so that a failure message shows escape sequences.
std::string Printable(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void Storm(const TerminalStorm& storm) {
    const std::vector<Weighted> table = Join(storm.keys, kCommon);
    int sent = 0;
    int runs = 0;
    int own_ends = 0;
    while (sent < kBytesPerProgram) {
        SCOPED_TRACE(std::string(storm.program) + " run " + std::to_string(runs));
        robustness::Random random(0x7e57 + static_cast<uint64_t>(runs) * 7919 + storm.program[0]);
        // Odd runs: no wait for the rest of an escape sequence, so that a
        // sequence split across reads is decoded as it stands.
        const PtyRun::Environment no_escape_wait = {{"MATHDEMO_ESCAPE_WAIT", "0"}};
        PtyRun run(storm.program, 100, 30, runs % 2 == 1 ? no_escape_wait : PtyRun::Environment{});
        ASSERT_TRUE(run.Sees("\x1b[?1049h")) << run.standard_error();
        int in_run = 0;
        std::string typed;
        while (in_run < kBytesPerRun && run.Running()) {
            const std::string burst = Burst(table, random, 1 + static_cast<int>(random.Below(48)));
            run.TypeFast(burst);
            typed += burst;
            in_run += static_cast<int>(burst.size());
            // Now and then the next burst in a read of its own, and now and
            // then a new terminal size, also one below 80x25 and one of no
            // cells at all.
            if (random.Below(8) == 0)
                run.WaitUntilRead();
            if (random.Below(40) == 0) {
                static const int kSizes[][2] = {{100, 30}, {80, 25}, {40, 10}, {0, 0}, {300, 100}, {81, 24}};
                const auto& size = kSizes[random.Below(6)];
                run.Resize(size[0], size[1]);
            }
        }
        sent += in_run;
        ++runs;
        // The storm has gone through the host: every byte read, and the
        // program waiting for more (or ended).
        ASSERT_TRUE(run.WaitUntil([&] { return !run.Running() || (run.WaitUntilRead() && run.WaitsForInput()); }))
            << "the program stopped taking keys";
        const bool ended_by_itself = !run.Running();
        if (ended_by_itself)
            ++own_ends;
        else
            run.Signal(SIGTERM);
        const int status = run.WaitForEnd();
        ASSERT_NE(status, -1) << "did not end";
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << run.standard_error();
        if (ended_by_itself)
            EXPECT_EQ(storm.own_ends.count(WEXITSTATUS(status)), 1u) << "exit code " << WEXITSTATUS(status);
        else
            EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
        EXPECT_TRUE(robustness::SameSettings(run.before(), run.now()));
        EXPECT_TRUE(robustness::EndsRestored(run.output()))
            << (ended_by_itself ? "ended by itself, " : "ended by SIGTERM, ") << "status " << status
            << ", the last bytes sent:\n"
            << Printable(run.output().substr(run.output().size() > 600 ? run.output().size() - 600 : 0));
        EXPECT_EQ(run.standard_error(), "");
        if (::testing::Test::HasFailure()) {
            const std::string file = "terminal-storm-" + std::string(storm.program) + "-" + std::to_string(runs - 1);
            std::ofstream(file + ".out", std::ios::binary) << run.output();
            std::ofstream(file + ".in", std::ios::binary) << typed;
            std::cout << "screen bytes in " << file << ".out, typed bytes in " << file << ".in" << std::endl;
            return;
        }
    }
    std::cout << storm.program << ": " << sent << " bytes typed in " << runs << " runs, " << own_ends
              << " ended by the program" << std::endl;
}

// An end while the terminal is full and resizes keep coming: the reader has
// stopped, so the program's writes block; then the program ends (Esc at a page
// break, or SIGTERM) while the reader takes a little at a time and the terminal
// changes its size before every read. Each resize interrupts the blocked write
// of the restoring bytes, which must arrive all the same.
void EndWhileTheReaderIsSlow(bool by_signal) {
    PtyRun run("countloop", 100, 30);
    ASSERT_TRUE(run.Sees("Anfangswert")) << run.standard_error();
    run.TypeFast("0\r1\r0.1\r");
    ASSERT_TRUE(run.Sees("Ausstieg"));
    // Every resize makes the program draw the whole screen again, until the
    // terminal's buffer is full and the program's write waits for room.
    int columns = 100;
    const auto filled = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!run.BlockedWriting() && std::chrono::steady_clock::now() < filled) {
        run.Resize(columns = 201 - columns, 30);
        // Until it has drawn the new size or cannot write all of it.
        while (!run.WaitsForInput() && !run.BlockedWriting() && std::chrono::steady_clock::now() < filled)
            std::this_thread::sleep_for(std::chrono::microseconds(100)); // looks again soon, without reading
    }
    ASSERT_TRUE(run.BlockedWriting()) << "the terminal's buffer never filled";
    if (by_signal)
        run.Signal(SIGTERM);
    else
        run.TypeWithoutReading("\x1b");
    // Each resize comes while a write waits for room, the restoring bytes' too.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (run.Running() && std::chrono::steady_clock::now() < deadline) {
        run.Resize(columns = 201 - columns, 30);
        run.ReadAtMost(256);
        while (run.Running() && !run.BlockedWriting() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    const int status = run.WaitForEnd();
    ASSERT_NE(status, -1) << "did not end";
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), by_signal ? 128 + SIGTERM : 0);
    EXPECT_TRUE(robustness::SameSettings(run.before(), run.now()));
    EXPECT_TRUE(robustness::EndsRestored(run.output()))
        << (by_signal ? "SIGTERM" : "Esc") << ", the last bytes sent:\n"
        << Printable(run.output().substr(run.output().size() > 300 ? run.output().size() - 300 : 0));
}

// MATHDEMOS_SLOW_ENDS sets the number of ends of each kind (default 10).
TEST(TerminalStorm, EndsWhileTheReaderIsSlow) {
    const auto setting = testsupport::TestSetting("MATHDEMOS_SLOW_ENDS");
    const int ends = setting ? std::atoi(setting->c_str()) : 10;
    for (int i = 0; i < ends && !::testing::Test::HasFailure(); ++i) {
        SCOPED_TRACE("end " + std::to_string(i));
        EndWhileTheReaderIsSlow(i % 2 == 1);
    }
}

TEST(TerminalStorm, countloop) { Storm(kStorms[0]); }
TEST(TerminalStorm, pistab) { Storm(kStorms[1]); }
TEST(TerminalStorm, piunstab) { Storm(kStorms[2]); }
TEST(TerminalStorm, trigkurv) { Storm(kStorms[3]); }
TEST(TerminalStorm, linode) { Storm(kStorms[4]); }

} // namespace
