// The terminal host: the text screen on an ANSI terminal. Cells are drawn as
// UTF-8 with the 16 colours, and only the cells that changed since the last
// picture are sent. Keys are read in raw mode and decoded from the terminal's
// escape sequences. The terminal is restored at every end: the normal one, a
// runtime error, Ctrl+C, SIGTERM and the signals of a crash. There is no
// graphics. What the program writes to its standard output also stands on its
// text screen; after the end that screen is written to the shell's screen, so
// that the message stays visible there once, in its place.
#include "platform/hosts/hosts.h"

#include "platform/console/cp437.h"
#include "platform/console/escdecoder.h"
#include "platform/console/textscreen.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <string>

namespace platform {
namespace {

// Bytes that end the alternate screen and show the cursor again; written by
// signal handlers, so plain constants.
constexpr char kRestoreSequence[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
// How long to wait for the rest of an escape sequence before a lone ESC is the Esc key.
constexpr int kEscapeWaitMs = 30;

struct termios g_saved_termios;
volatile sig_atomic_t g_raw_active = 0;
volatile sig_atomic_t g_resized = 0;

// Writes all of `bytes` (async-signal-safe). A resize signal interrupts a write
// to a full terminal, since the handlers run without SA_RESTART: it goes on
// where the interrupted write left off.
void WriteAll(const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t n = write(STDOUT_FILENO, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        bytes += n;
        size -= size_t(n);
    }
}

void RestoreTerminal() {
    if (!g_raw_active)
        return;
    g_raw_active = 0;
    WriteAll(kRestoreSequence, sizeof kRestoreSequence - 1);
    while (tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_termios) != 0 && errno == EINTR) {
    }
}

void OnEndSignal(int sig) {
    RestoreTerminal();
    _exit(128 + sig);
}

void OnFaultSignal(int sig) {
    RestoreTerminal();
    signal(sig, SIG_DFL);
    raise(sig);
}

void OnResize(int) { g_resized = 1; }

void InstallSignal(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a resize interrupts poll, which then redraws
    sigaction(sig, &action, nullptr);
}

// PC colour numbers have blue in bit 0 and red in bit 2; ANSI the other way round.
int AnsiColour(int pc) { return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2); }

std::string Sgr(uint8_t attr) {
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x07;
    const int fg_code = (fg & 8 ? 90 : 30) + AnsiColour(fg & 7);
    return "\x1b[0;" + std::to_string(fg_code) + ";" + std::to_string(40 + AnsiColour(bg)) + "m";
}

// The rows of `screen` down to the cursor row in their colours, for the normal
// screen: trailing blanks on black are left out, and every row ends with the
// colours reset, so that the shell's prompt follows below in its own colours.
std::string KeptScreen(const TextScreen& screen, int cursor_column, int cursor_row) {
    const int last_row = cursor_column == 1 ? cursor_row - 1 : cursor_row;
    std::string out;
    for (int row = 1; row <= last_row; ++row) {
        int end = kTextColumns;
        while (end > 0 && screen.At(end, row).ch == ' ' && (screen.At(end, row).attr & 0x70) == 0)
            --end;
        int attr = -1;
        for (int column = 1; column <= end; ++column) {
            const Cell cell = screen.At(column, row);
            if (cell.attr != attr) {
                out += Sgr(cell.attr);
                attr = cell.attr;
            }
            AppendUtf8(out, Cp437ToCodePoint(cell.ch));
        }
        out += "\x1b[0m\r\n";
    }
    return out;
}

class TerminalHost final : public Host {
public:
    TerminalHost() {
        struct termios raw = g_saved_termios;
        raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | BRKINT | ISTRIP | INPCK);
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        raw.c_cc[VSUSP] = _POSIX_VDISABLE; // suspending would leave the terminal raw
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
        g_raw_active = 1;
        std::atexit(RestoreTerminal);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            InstallSignal(sig, OnEndSignal);
        for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
            InstallSignal(sig, OnFaultSignal);
        InstallSignal(SIGWINCH, OnResize);
        Emit("\x1b[?1049h\x1b[0m\x1b[2J\x1b[H");
        shown_valid_.fill(false);
    }

    ~TerminalHost() override { RestoreTerminal(); }

    bool HasGraphics() const override { return false; }
    bool WantsPixels() override { return false; }

    void Present(const Picture& picture) override {
        const bool same = current_ == picture.text->cells() && cursor_column_ == picture.cursor_column &&
                          cursor_row_ == picture.cursor_row && cursor_visible_ == picture.cursor_visible;
        if (same && !g_resized)
            return;
        current_ = picture.text->cells();
        cursor_column_ = picture.cursor_column;
        cursor_row_ = picture.cursor_row;
        cursor_visible_ = picture.cursor_visible;
        Draw();
    }

    Key WaitKey() override {
        while (keys_.empty())
            ReadInput(-1);
        return Pop();
    }

    bool KeyAvailable() override {
        if (keys_.empty())
            ReadInput(10);
        return !keys_.empty();
    }

    void Delay(int ms) override {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return;
            ReadInput(static_cast<int>(left.count()));
        }
    }

    // A terminal has no tone generator; the start of a sound rings the bell.
    void Sound(int hz) override {
        if (hz > 0 && !sounding_)
            Emit("\a");
        sounding_ = hz > 0;
    }
    void NoSound() override { sounding_ = false; }
    void Bell() override { Emit("\a"); }

    void StandardOutput(std::string_view) override { wrote_standard_output_ = true; }

    // A run that wrote to its standard output (a runtime error, a failed
    // graphics start) leaves its last text screen on the shell's screen, with
    // the message where it stands on that screen, as the PC did: otherwise the
    // line that explains the error would be all that is left. A normal end
    // leaves the shell's screen as it was.
    int Finish(const Picture& last, const RunEnd& end) override {
        Present(last);
        RestoreTerminal();
        if (wrote_standard_output_)
            Emit(KeptScreen(*last.text, last.cursor_column, last.cursor_row));
        return end.exit_code;
    }

private:
    Key Pop() {
        const Key key = keys_.front();
        keys_.pop_front();
        return key;
    }

    void Emit(std::string_view bytes) { WriteAll(bytes.data(), bytes.size()); }

    // Sends the cells that differ from what the terminal shows, then places the cursor.
    void Draw() {
        if (g_resized) {
            g_resized = 0;
            shown_valid_.fill(false);
            out_ = "\x1b[0m\x1b[2J";
            last_attr_valid_ = false;
        }
        out_ += "\x1b[?25l";
        int next_index = -1; // where the terminal cursor stands after the last cell sent
        for (int i = 0; i < kTextColumns * kTextRows; ++i) {
            const Cell cell = current_[i];
            if (shown_valid_[i] && shown_[i] == cell)
                continue;
            if (i != next_index)
                out_ += "\x1b[" + std::to_string(i / kTextColumns + 1) + ";" + std::to_string(i % kTextColumns + 1) + "H";
            if (!last_attr_valid_ || cell.attr != last_attr_) {
                out_ += Sgr(cell.attr);
                last_attr_ = cell.attr;
                last_attr_valid_ = true;
            }
            AppendUtf8(out_, Cp437ToCodePoint(cell.ch));
            shown_[i] = cell;
            shown_valid_[i] = true;
            // After the last column the terminal's cursor position is uncertain.
            next_index = (i % kTextColumns == kTextColumns - 1) ? -1 : i + 1;
        }
        out_ += "\x1b[" + std::to_string(cursor_row_) + ";" + std::to_string(cursor_column_) + "H";
        if (cursor_visible_)
            out_ += "\x1b[?25h";
        Emit(out_);
        out_.clear();
    }

    // Waits up to `timeout_ms` (-1: without limit) for input and decodes what comes.
    void ReadInput(int timeout_ms) {
        struct pollfd fd {STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&fd, 1, timeout_ms);
        if (ready < 0) {
            if (errno == EINTR && g_resized)
                Draw();
            return;
        }
        if (ready == 0)
            return;
        ReadAvailable();
        // An incomplete sequence at the end: give its rest a moment to arrive.
        while (!pending_.empty()) {
            struct pollfd more {STDIN_FILENO, POLLIN, 0};
            if (poll(&more, 1, kEscapeWaitMs) > 0) {
                ReadAvailable();
                continue;
            }
            Decode(InputEnd::Final);
        }
    }

    void ReadAvailable() {
        std::array<char, 256> buffer;
        const ssize_t n = read(STDIN_FILENO, buffer.data(), buffer.size());
        if (n == 0)
            throw RunAborted{1, "terminal input ended"};
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                return;
            throw RunAborted{1, "cannot read the terminal"};
        }
        pending_.append(buffer.data(), static_cast<size_t>(n));
        Decode(InputEnd::MoreMayFollow);
    }

    void Decode(InputEnd end) {
        const DecodedKeys decoded = DecodeTerminalKeys(pending_, end);
        keys_.insert(keys_.end(), decoded.keys.begin(), decoded.keys.end());
        pending_.erase(0, decoded.consumed);
        if (end == InputEnd::Final)
            pending_.clear();
    }

    std::array<Cell, kTextColumns * kTextRows> current_{};
    std::array<Cell, kTextColumns * kTextRows> shown_{};
    std::array<bool, kTextColumns * kTextRows> shown_valid_{};
    uint8_t last_attr_ = 0;
    bool last_attr_valid_ = false;
    int cursor_column_ = 0; // nothing drawn yet
    int cursor_row_ = 0;
    bool cursor_visible_ = true;
    bool sounding_ = false;
    std::string out_;
    std::string pending_; // input bytes not decoded yet
    std::deque<Key> keys_;
    bool wrote_standard_output_ = false;
};

} // namespace

int RunOnTerminal(const Settings&, const RunWithHost& run, std::string& error) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        error = "the terminal host needs a terminal on standard input and output "
                "(MATHDEMO_HOST=headless runs without one)";
        return kHostCannotStart;
    }
    struct winsize size {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 &&
        (size.ws_col < kTextColumns || size.ws_row < kTextRows)) {
        error = "the terminal has " + std::to_string(size.ws_col) + "x" + std::to_string(size.ws_row) +
                " characters; the program needs at least 80x25. Enlarge it and start again.";
        return kHostCannotStart;
    }
    if (tcgetattr(STDIN_FILENO, &g_saved_termios) != 0) {
        error = "cannot read the terminal settings";
        return kHostCannotStart;
    }
    return run(std::make_unique<TerminalHost>());
}

} // namespace platform
