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
    // Waits for the end of the program, reading its output meanwhile. Gives the
    // wait status, or -1 when it did not end within the time-out.
    int WaitForEnd();
    // Whether the program is still running.
    bool Running();
    // The most memory the program held, once it has ended (KiB).
    long max_rss_kib() const { return max_rss_kib_; }

    const std::string& output() const { return output_; }
    std::string standard_error() const;
    const struct termios& before() const { return before_; }
    struct termios now() const;

private:
    bool Pump(int ms);

    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
    long max_rss_kib_ = 0;
    bool got_more_ = false;
    struct termios before_ {};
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
