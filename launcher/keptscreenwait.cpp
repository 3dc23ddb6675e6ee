// Waiting for a key on the shell's screen, in raw mode for as long as it takes.
#include "launcher/keptscreenwait.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace launcher {
namespace {

// How long the rest of an escape sequence may take after its Esc.
constexpr int kSequenceWaitMs = 150;

struct termios g_shell_settings;

void OnEndSignal(int sig) {
    tcsetattr(STDIN_FILENO, TCSANOW, &g_shell_settings);
    _exit(128 + sig);
}

void WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

// Reads what is there within `ms`; false at the end of the input or an error.
bool ReadWithin(int ms, std::string& bytes) {
    struct pollfd fd {
        STDIN_FILENO, POLLIN, 0
    };
    const int ready = poll(&fd, 1, ms);
    if (ready < 0)
        return errno == EINTR;
    if (ready == 0)
        return true;
    char buffer[64];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0)
        return errno == EINTR || errno == EAGAIN;
    if (n == 0)
        return false;
    bytes.append(buffer, static_cast<size_t>(n));
    return true;
}

} // namespace

void WaitForKeyUnderKeptScreen(std::string_view notice) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || tcgetattr(STDIN_FILENO, &g_shell_settings) != 0)
        return;
    struct sigaction saved[2];
    const int signals[2] = {SIGTERM, SIGHUP};
    for (int i = 0; i < 2; ++i) {
        struct sigaction action {};
        action.sa_handler = OnEndSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signals[i], &action, &saved[i]);
    }
    // Ctrl+C is a key here like any other: it goes back to the menu.
    struct termios raw = g_shell_settings;
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    WriteAll(std::string(notice) + " Weiter mit einer Taste.");

    std::string typed;
    while (typed.empty() && ReadWithin(-1, typed)) {
    }
    // The rest of an escape sequence: bytes that follow an Esc at once.
    while (!typed.empty() && typed[0] == '\x1b') {
        const size_t before = typed.size();
        if (!ReadWithin(kSequenceWaitMs, typed) || typed.size() == before)
            break;
    }
    WriteAll("\r\n");
    tcsetattr(STDIN_FILENO, TCSANOW, &g_shell_settings);
    for (int i = 0; i < 2; ++i)
        sigaction(signals[i], &saved[i], nullptr);
}

} // namespace launcher
