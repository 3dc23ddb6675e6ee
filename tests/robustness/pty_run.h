// A program of this build on a pseudo-terminal, for the tests of the terminal
// host: it runs as the session leader with the terminal as its controlling
// terminal and the settings of a shell (canonical input, echo, signals); the
// test types into the terminal, reads what the program sends, signals it,
// hangs the terminal up, and compares the terminal settings before and after.
// The program's standard error goes to a file, apart from the screen bytes.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace robustness {

class PtyRun {
public:
    // Starts `program` (a name of this build) with MATHDEMO_HOST=terminal on a
    // terminal of the given size, as an xterm in a UTF-8 locale with the
    // host's default settings; `env` sets more variables or, with an empty
    // value, unsets them.
    using Environment = std::vector<std::pair<std::string, std::string>>;
    PtyRun(const std::string& program, int columns, int rows, const Environment& env = {});
    ~PtyRun();
    PtyRun(const PtyRun&) = delete;
    PtyRun& operator=(const PtyRun&) = delete;

    // Reads what the program sent until `text` has appeared (false after the
    // time-out), then until it has been quiet for a moment. The terminal host
    // sends only changed cells, so `text` should hold no blanks. With `from`,
    // only what came after the first `from` bytes counts.
    bool WaitFor(const std::string& text, size_t from = 0);
    // Reads what the program sent until `text` has appeared (false after the
    // time-out or at the program's end), and no longer.
    bool Sees(const std::string& text, size_t from = 0);
    // Reads what the program sends until it has read every byte typed so far
    // (false after the time-out or at the program's end), so that the bytes
    // typed next come in a read of their own.
    bool WaitUntilRead();
    // Whether the program sleeps in a write to its terminal, whose buffer is
    // full: the kernel's wait for room (it reads its terminal only when poll
    // said bytes are there, so that wait is the write's).
    bool BlockedWriting() const;
    // Whether the program sleeps in poll, waiting for input (or for its time
    // to run out): it has drawn what it had to draw.
    bool WaitsForInput() const;
    // Reads what the program sends until `done()` holds (false after the time-out).
    template <typename Done>
    bool WaitUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + kTimeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Pump(1);
        }
        return true;
    }
    // Writes bytes as typed keys, then pauses longer than the host waits for
    // the rest of an escape sequence, so that an Esc typed last is not taken
    // as the start of one.
    void Type(const std::string& bytes);
    // Writes bytes without a pause and reads what has come meanwhile; fails
    // when the program takes none of them for the time-out.
    void TypeFast(const std::string& bytes);
    // Writes a few bytes as typed keys and reads nothing.
    void TypeWithoutReading(const std::string& bytes);
    void Signal(int sig);
    // Changes the terminal's size (the program gets SIGWINCH).
    void Resize(int columns, int rows);
    // Reads at most `max` bytes of what the program sent, without waiting: a
    // slow reader, behind which the program's writes block once the terminal's
    // buffer is full.
    void ReadAtMost(size_t max);
    // How many bytes the program sent that are not read yet.
    size_t Unread() const;
    // Closes the terminal: the program's session gets a hangup.
    void HangUp();
    // Waits for the end of the program, reading its output meanwhile, and then
    // for the last of it: the test's own end of the terminal is closed then, so
    // that the terminal ends once everything the program sent has been read
    // (the settings stay readable through now()). Gives the wait status, or -1
    // when it did not end within the time-out.
    int WaitForEnd();
    // Whether the program is still running.
    bool Running();
    // The most memory the program held, once it has ended (KiB).
    long max_rss_kib() const { return max_rss_kib_; }

    const std::string& output() const { return output_; }
    std::string standard_error() const;
    const struct termios& before() const { return before_; }
    struct termios now() const;

    static constexpr std::chrono::seconds kTimeout{30}; // generous for the sanitizer build

private:
    bool Pump(int ms);
    void ReadToTheEnd();
    // Where the program sleeps (the kernel's function), if it does.
    std::string SleepsIn() const;

    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    int pidfd_ = -1; // readable once the program has ended
    bool ended_ = false;
    int status_ = 0;
    long max_rss_kib_ = 0;
    bool got_more_ = false;
    struct termios before_ {};
    struct termios after_ {}; // the settings when the program had ended
    std::string output_;
    std::string err_path_;
};

// The settings field by field, as `stty -g` lists them.
::testing::AssertionResult SameSettings(const struct termios& a, const struct termios& b);

// Whether the screen bytes end in the shell's state: the last switch to the
// alternate screen, the last hidden cursor, the last colour setting, the line-
// drawing set and the modes of the run (mouse wheel, Alt, cursor colour) each
// have their undoing after them. Sets `restored_at` to where the restoring ends.
::testing::AssertionResult EndsRestored(const std::string& out, size_t* restored_at = nullptr);

} // namespace robustness
