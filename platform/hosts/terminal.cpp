// The terminal host: the text screen on an ANSI terminal, drawn by the
// terminal painter in the locale's codeset (UTF-8, or ISO-8859-1/-15 with the
// line-drawing set) and in 16 colours, the nearest of 256 or the PC's exact
// ones. A terminal smaller than 80x25 at the start is asked to grow, and
// given back its size at the end; at 80x24 or 80x23 the program runs with the
// rows around the cursor in view; below that it does not start, and a terminal
// made that small while running shows a notice until it is large enough again.
// Keys are read in raw mode and decoded from the terminal's escape sequences,
// waiting a moment for the rest of one a slow link splits, into the PC's
// bounded key buffer (platform/keybuffer.h); a replay shows its mark in the
// terminal's title. For the run the
// terminal's mouse wheel sends no arrow keys, Alt sends Esc before the letter,
// and the cursor has a colour of its own (in rxvt it is a reverse cell). The terminal is restored at every
// end: the normal one, a runtime error, Ctrl+C, SIGTERM and the signals of a
// crash. There is no graphics. What the program writes to its standard output
// also stands on its text screen; after the end that screen is written to the
// shell's screen, so that the message stays visible there once, in its place.
#include "platform/hosts/hosts.h"

#include "platform/console/escdecoder.h"
#include "platform/console/termcharset.h"
#include "platform/hosts/termpainter.h"
#include "platform/hosts/termreply.h"
#include "platform/keybuffer.h"
#include "platform/recordfile.h"

#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// The modes of the run: the alternate screen; each mode saved (XTSAVE) and
// set: no arrow keys from the mouse wheel on the alternate screen (1007), Alt
// sends Esc before the key (1036); the cursor light grey, which shows on the
// black cells whatever the terminal's own colours.
constexpr char kStartSequence[] = "\x1b[?1049h\x1b[?1007s\x1b[?1036s\x1b[?1007l\x1b[?1036h\x1b]12;#AAAAAA\x07";
// Without the cursor colour: the Linux console would show an OSC as text, and
// rxvt cannot give its own cursor colour back after the run (it draws the
// cursor as a cell of its own instead, see CursorForm).
constexpr char kStartSequenceNoColour[] = "\x1b[?1049h\x1b[?1007s\x1b[?1036s\x1b[?1007l\x1b[?1036h";
// Their undoing, with the colours reset, G0 back to ASCII and the cursor
// shown; written by signal handlers, so plain constants. The screen is cleared
// in the terminal's own colours first: where the terminal has no alternate
// screen (GNU screen by default, the Linux console) the program's last screen
// would otherwise stay, black, under the shell's prompt.
constexpr char kRestoreSequence[] = "\x1b[0m\x1b[H\x1b[2J\x1b(B\x1b]112\x07\x1b[?1036r\x1b[?1007r\x1b[?25h\x1b[?1049l";
constexpr char kRestoreSequenceNoColour[] = "\x1b[0m\x1b[H\x1b[2J\x1b(B\x1b[?1036r\x1b[?1007r\x1b[?25h\x1b[?1049l";
// How long a terminal asked to grow has to do it or to answer that it has
// handled the request; only a terminal that answers nothing costs all of it.
constexpr int kResizeWaitMs = 300;

// The terminal's title while a replay runs: the title is pushed on the
// terminal's stack (XTWINOPS 22) and popped again (23) when it ends or the
// run does.
constexpr char kPushTitle[] = "\x1b[22;2t";
constexpr char kPopTitle[] = "\x1b[23;2t";

struct termios g_saved_termios;
volatile sig_atomic_t g_raw_active = 0;    // the terminal is in raw mode
volatile sig_atomic_t g_screen_active = 0; // the modes of the run are set
volatile sig_atomic_t g_title_pushed = 0;  // a replay's mark is the terminal's title
volatile sig_atomic_t g_resized = 0;
const char* g_restore = kRestoreSequence;
// The size the terminal had before it was asked to grow, the size asked for,
// and the request that gives the first back (CSI 8;ROWS;COLUMNS t), written
// at the end while the terminal still has the size asked for.
volatile sig_atomic_t g_give_back = 0;
unsigned short g_grown_columns = 0;
unsigned short g_grown_rows = 0;
char g_give_back_request[32];
size_t g_give_back_length = 0;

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

void Emit(std::string_view bytes) { WriteAll(bytes.data(), bytes.size()); }

size_t Length(const char* text) {
    size_t n = 0;
    while (text[n] != '\0')
        ++n;
    return n;
}

void RestoreTerminal() {
    if (g_screen_active) {
        g_screen_active = 0;
        WriteAll(g_restore, Length(g_restore));
    }
    if (g_raw_active) {
        g_raw_active = 0;
        while (tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_termios) != 0 && errno == EINTR) {
        }
    }
}

// Asks a terminal that grew at the start to take its size back, unless it has
// another size by now (the user's).
void GiveBackSize() {
    if (!g_give_back)
        return;
    g_give_back = 0;
    struct winsize size {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col == g_grown_columns && size.ws_row == g_grown_rows)
        WriteAll(g_give_back_request, g_give_back_length);
}

void EndTerminal() {
    RestoreTerminal();
    GiveBackSize();
}

void OnEndSignal(int sig) {
    CompleteRecordingOnSignal();
    EndTerminal();
    _exit(128 + sig);
}

void OnFaultSignal(int sig) {
    EndTerminal();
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

TerminalSize MeasureSize() {
    struct winsize size {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0)
        return {};
    return {size.ws_col, size.ws_row};
}

bool LinuxConsole(const Settings& settings) { return settings.term.rfind("linux", 0) == 0; }
bool Rxvt(const Settings& settings) { return settings.term.rfind("rxvt", 0) == 0; }

// The codeset of the locale (LC_ALL, LC_CTYPE, LANG) as the C library knows
// it; empty where that locale is not installed.
std::string LocaleCodeset() {
    const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return "";
    std::string codeset = nl_langinfo_l(CODESET, locale);
    freelocale(locale);
    return codeset;
}

// Raw mode for the whole run (the start's request to grow included, so that
// the terminal's answer is not echoed), with the handlers that restore it.
void EnterRawMode() {
    struct termios raw = g_saved_termios;
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | BRKINT | ISTRIP | INPCK);
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    raw.c_cc[VSUSP] = _POSIX_VDISABLE; // suspending would leave the terminal raw
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    g_raw_active = 1;
    std::atexit(EndTerminal);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        InstallSignal(sig, OnEndSignal);
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        InstallSignal(sig, OnFaultSignal);
    InstallSignal(SIGWINCH, OnResize);
}

bool LargeEnough(TerminalSize size) { return size.columns >= kTextColumns && size.rows >= kTextRows; }

// Asks a terminal smaller than 80x25 to become at least that (xterm's window
// operation, which xterm-compatible and VTE terminals honour where allowed),
// and for its device attributes after it: the wait ends when the terminal has
// grown or has answered (then it has handled the request to grow, whether it
// did grow or not), and only a terminal that does neither costs the whole
// wait. Keys typed meanwhile go to `typed`. Gives the size the terminal has then.
TerminalSize AskToGrow(TerminalSize size, std::string& typed) {
    const int columns = std::max(size.columns, kTextColumns);
    const int rows = std::max(size.rows, kTextRows);
    const std::string request = "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
    const std::string give_back = "\x1b[8;" + std::to_string(size.rows) + ";" + std::to_string(size.columns) + "t";
    give_back.copy(g_give_back_request, sizeof g_give_back_request);
    g_give_back_length = give_back.size();
    g_grown_columns = static_cast<unsigned short>(columns);
    g_grown_rows = static_cast<unsigned short>(rows);
    g_give_back = 1;

    // The resize signal is let through only while waiting, so that one that
    // comes between measuring and waiting ends the wait.
    sigset_t resize, unblocked;
    sigemptyset(&resize);
    sigaddset(&resize, SIGWINCH);
    sigprocmask(SIG_BLOCK, &resize, &unblocked);
    sigdelset(&unblocked, SIGWINCH);
    g_resized = 0;
    Emit(request + kDeviceAttributesRequest);
    const auto deadline = Clock::now() + std::chrono::milliseconds(kResizeWaitMs);
    for (;;) {
        g_resized = 0;
        size = MeasureSize();
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
        if (LargeEnough(size) || left.count() <= 0)
            break;
        struct pollfd fd {
            STDIN_FILENO, POLLIN, 0
        };
        const struct timespec timeout {
            static_cast<time_t>(left.count() / 1'000'000'000), static_cast<long>(left.count() % 1'000'000'000)
        };
        const int ready = ppoll(&fd, 1, &timeout, &unblocked);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || (fd.revents & POLLIN) == 0)
            break;
        std::array<char, 256> buffer;
        const ssize_t n = read(STDIN_FILENO, buffer.data(), buffer.size());
        if (n <= 0)
            break; // the host's first read sees the end or the error again
        typed.append(buffer.data(), static_cast<size_t>(n));
        if (TakeDeviceAttributesAnswer(typed)) {
            size = MeasureSize();
            break;
        }
    }
    sigprocmask(SIG_UNBLOCK, &resize, nullptr);
    // The host draws the size it is given; a resize from now on is its own.
    g_resized = 0;
    return size;
}

// How many colours the terminal has: 24-bit colour where COLORTERM says so
// (truecolor, 24bit), 256 where TERM names a 256-colour entry (xterm-256color,
// tmux-256color, screen-256color, ...), else the 16 of its palette. Other
// values of COLORTERM say nothing about 256 colours (rxvt sets its own name
// with 88 colours).
ColourDepth DepthOf(const Settings& settings) {
    if (settings.true_colour)
        return ColourDepth::TrueColour;
    return settings.term.find("256color") != std::string::npos ? ColourDepth::Palette256 : ColourDepth::Palette16;
}

class TerminalHost final : public Host {
public:
    // `typed`: bytes the terminal sent before the host started (keys typed
    // while it was asked to grow).
    TerminalHost(const Settings& settings, TerminalCodeset codeset, TerminalSize size, std::string typed)
        : codeset_(codeset),
          titles_(!LinuxConsole(settings)),
          escape_wait_(settings.escape_wait_ms),
          size_(size),
          painter_(codeset, DepthOf(settings), Rxvt(settings) ? CursorForm::Drawn : CursorForm::Terminal),
          pending_(std::move(typed)) {
        const bool no_colour = LinuxConsole(settings) || Rxvt(settings);
        g_restore = no_colour ? kRestoreSequenceNoColour : kRestoreSequence;
        // Set first: an end signal in the middle of the start sequence undoes it.
        g_screen_active = 1;
        Emit(no_colour ? kStartSequenceNoColour : kStartSequence);
        // A resize since the size was measured is not lost.
        g_resized = 1;
        if (!pending_.empty()) {
            Decode(InputEnd::MoreMayFollow);
            pending_deadline_ = Clock::now() + std::chrono::milliseconds(escape_wait_);
        }
    }

    ~TerminalHost() override { EndTerminal(); }

    bool HasGraphics() const override { return false; }
    bool WantsPixels() override { return false; }

    void Present(const Picture& picture) override {
        const bool same = presented_ && current_ == picture.text->cells() && cursor_.column == picture.cursor_column &&
                          cursor_.row == picture.cursor_row && cursor_.visible == picture.cursor_visible;
        if (same && !g_resized)
            return;
        current_ = picture.text->cells();
        cursor_ = {picture.cursor_column, picture.cursor_row, picture.cursor_visible};
        presented_ = true;
        Draw();
    }

    // While the terminal is too small the keys stay queued: the program goes
    // on only where the class can see it.
    Key WaitKey() override {
        while (keys_.empty() || ShowsNotice())
            ReadInput(-1);
        return Pop();
    }

    bool KeyAvailable() override {
        if (keys_.empty() || ShowsNotice())
            ReadInput(10);
        return !keys_.empty() && !ShowsNotice();
    }

    // The terminal is read at least once, also for no time at all: a fast
    // replay looks for the teacher's keys so.
    bool WaitForKey(int ms) override {
        const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(ms, 0));
        for (bool first = true;; first = false) {
            if (!keys_.empty() && !ShowsNotice())
                return true;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (!first && ms >= 0 && left <= 0)
                return false;
            ReadInput(ms < 0 ? -1 : static_cast<int>(std::max<long long>(left, 0)));
        }
    }

    // The mark of a replay is the terminal's title (the Linux console has
    // none), so that the 80x25 screen stays the program's.
    void ShowReplay(ReplayMark mark) override {
        if (!titles_)
            return;
        if (mark == ReplayMark::Off) {
            if (g_title_pushed) {
                g_title_pushed = 0;
                Emit(kPopTitle);
            }
            return;
        }
        if (!g_title_pushed) {
            Emit(kPushTitle);
            g_title_pushed = 1;
        }
        const char* text = mark == ReplayMark::Stepping
                               ? "▶ Wiedergabe Schritt für Schritt – F12: nächster Schritt, andere Taste: übernehmen"
                               : "▶ Wiedergabe – F12: zur nächsten Taste, andere Taste: übernehmen";
        Emit("\x1b]2;" + TextForTerminal(text, codeset_) + "\x07");
    }

    void Delay(int ms) override {
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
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
            Emit(painter_.KeptScreen(last.text->cells(), {last.cursor_column, last.cursor_row, true}));
        GiveBackSize();
        return end.exit_code;
    }

private:
    Key Pop() { return keys_.Pop(); }

    bool ShowsNotice() const { return painter_.view() == TerminalView::TooSmall; }

    // Sends what changed; after a resize the whole view for the new size.
    void Draw() {
        if (g_resized) {
            g_resized = 0;
            size_ = MeasureSize();
            painter_.Invalidate();
        }
        if (presented_)
            Emit(painter_.Paint(current_, cursor_, size_));
    }

    // Waits up to `timeout_ms` (-1: without limit) for input and decodes what
    // comes. An incomplete sequence at the end of the input is kept for the
    // escape wait; when nothing more comes within it, it is decoded as it stands.
    void ReadInput(int timeout_ms) {
        // A resize that came while the program computed: the machine presents
        // only what changed, so the new size is drawn here.
        if (g_resized)
            Draw();
        int wait = timeout_ms;
        if (!pending_.empty()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(pending_deadline_ - Clock::now()).count();
            if (left <= 0) {
                Decode(InputEnd::Final);
                return;
            }
            wait = timeout_ms < 0 ? static_cast<int>(left) : std::min(timeout_ms, static_cast<int>(left) + 1);
        }
        struct pollfd fd {
            STDIN_FILENO, POLLIN, 0
        };
        const int ready = poll(&fd, 1, wait);
        if (ready < 0) {
            if (errno == EINTR && g_resized)
                Draw();
            return;
        }
        if (ready == 0) {
            if (!pending_.empty() && Clock::now() >= pending_deadline_)
                Decode(InputEnd::Final);
            return;
        }
        ReadAvailable();
    }

    void ReadAvailable() {
        std::array<char, 256> buffer;
        const ssize_t n = read(STDIN_FILENO, buffer.data(), buffer.size());
        if (n == 0)
            throw RunAborted{1, TextForTerminal("Das Terminal liefert keine Eingabe mehr.", codeset_)};
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                return;
            throw RunAborted{1, TextForTerminal("Das Terminal lässt sich nicht lesen.", codeset_)};
        }
        pending_.append(buffer.data(), static_cast<size_t>(n));
        Decode(InputEnd::MoreMayFollow);
        if (!pending_.empty())
            pending_deadline_ = Clock::now() + std::chrono::milliseconds(escape_wait_);
    }

    void Decode(InputEnd end) {
        const DecodedKeys decoded = DecodeTerminalKeys(pending_, end, codeset_);
        for (const Key key : decoded.keys)
            if (keys_.Push(key) == KeyBuffer::Pushed::LostRingTheBell)
                Emit("\a");
        pending_.erase(0, decoded.consumed);
        if (end == InputEnd::Final)
            pending_.clear();
    }

    TerminalCodeset codeset_;
    bool titles_; // the terminal has a title to show a replay's mark in
    int escape_wait_;
    TerminalSize size_;
    TerminalPainter painter_;
    TextCells current_{};
    TextCursor cursor_{};
    bool presented_ = false;
    bool sounding_ = false;
    std::string pending_; // input bytes not decoded yet
    Clock::time_point pending_deadline_{};
    KeyBuffer keys_; // at most 15: a paste beyond them is lost with a bell
    bool wrote_standard_output_ = false;
};

} // namespace

int RunOnTerminal(const Settings& settings, const RunWithHost& run, std::string& error) {
    const TerminalCodeset codeset = CodesetOfLocale(LocaleCodeset(), settings.locale_name);
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        error = TextForTerminal("Das Programm braucht ein Terminal für Ein- und Ausgabe "
                                "(ohne Terminal: MATHDEMO_HOST=headless).",
                                codeset);
        return kHostCannotStart;
    }
    if (settings.term == "dumb") {
        error = TextForTerminal("Dieses Terminal (TERM=dumb) kann den Cursor nicht setzen; das Programm "
                                "braucht ein Terminal wie xterm.",
                                codeset);
        return kHostCannotStart;
    }
    if (tcgetattr(STDIN_FILENO, &g_saved_termios) != 0) {
        error = TextForTerminal("Die Einstellungen des Terminals lassen sich nicht lesen.", codeset);
        return kHostCannotStart;
    }
    EnterRawMode();
    TerminalSize size = MeasureSize();
    std::string typed;
    if (size.columns > 0 && size.rows > 0 && !LargeEnough(size))
        size = AskToGrow(size, typed);
    if (ViewFor(size) == TerminalView::TooSmall) {
        EndTerminal();
        error = TextForTerminal(SizeRefusal(size), codeset);
        return kHostCannotStart;
    }
    return run(std::make_unique<TerminalHost>(settings, codeset, size, std::move(typed)));
}

} // namespace platform
