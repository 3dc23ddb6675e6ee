// Child processes of the launcher, through posix_spawn: the child starts with
// the default action for every signal and an empty signal mask, whatever the
// launcher's host had set up.
#include "launcher/childrun.h"

#include "platform/console/shownvalue.h"
#include "platform/systemerror.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

// Runs another executable and reports how it ended, either as a child to wait for or in place of
// the calling process. RunChild first changes the launcher's signal handling, then spawns, waits,
// and restores the old actions at the end. The handler shares two globals with it, the child's pid
// and the last signal that arrived, so only one RunChild may be active at a time. ExecProgram uses
// none of this.
extern char** environ;

namespace launcher {
namespace {

volatile sig_atomic_t g_child = 0;
volatile sig_atomic_t g_end_signal = 0;

// Runs as a signal handler, so it only sets a flag and calls kill, which is allowed there. With no
// child known yet, it just records the signal and RunChild delivers it later.
void PassOn(int sig) {
    g_end_signal = sig;
    if (g_child > 0)
        kill(static_cast<pid_t>(g_child), sig);
}

struct SavedAction {
    int sig;
    struct sigaction action;
};

std::string BaseName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

} // namespace

int RunChild(const std::string& path, int& ended_by_signal, std::string& error) {
    ended_by_signal = 0;
    g_end_signal = 0;
    SavedAction saved[] = {{SIGINT, {}}, {SIGQUIT, {}}, {SIGTERM, {}}, {SIGHUP, {}}};
    for (SavedAction& s : saved) {
        struct sigaction action {};
        action.sa_handler = s.sig == SIGTERM || s.sig == SIGHUP ? PassOn : SIG_IGN;
        sigemptyset(&action.sa_mask);
        sigaction(s.sig, &action, &s.action);
    }

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    // Ignored signals stay ignored across an exec. Without this the child would inherit the
    // SIG_IGN set above and start deaf to Ctrl+C.
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::string name = BaseName(path);
    char* argv[] = {name.data(), nullptr};
    pid_t pid = -1;
    // posix_spawn returns the error number itself, so the message is built from `spawned` and not
    // from errno.
    const int spawned = posix_spawn(&pid, path.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);

    // Also the result when waitpid fails, not only when the spawn does.
    int status = kCouldNotStart;
    if (spawned != 0) {
        error = platform::ShownPath(path) + " lässt sich nicht starten: " + platform::SystemErrorText(spawned);
    } else {
        g_child = pid;
        if (g_end_signal != 0) // arrived before the child's pid was known
            kill(pid, g_end_signal);
        int wait_status = 0;
        pid_t waited;
        // The handlers are installed without SA_RESTART, so a passed-on signal interrupts the
        // wait; it is taken up again until the child has really ended.
        while ((waited = waitpid(pid, &wait_status, 0)) < 0 && errno == EINTR) {
        }
        g_child = 0;
        if (waited < 0)
            error = "das Warten auf " + name + " ist gescheitert: " + platform::SystemErrorText(errno);
        else if (WIFEXITED(wait_status))
            status = WEXITSTATUS(wait_status);
        else if (WIFSIGNALED(wait_status))
            status = 128 + WTERMSIG(wait_status);
    }
    for (const SavedAction& s : saved)
        sigaction(s.sig, &s.action, nullptr);
    ended_by_signal = g_end_signal;
    return status;
}

void ExecProgram(const std::string& path, std::string& error) {
    std::string name = BaseName(path);
    char* argv[] = {name.data(), nullptr};
    execve(path.c_str(), argv, environ);
    error = platform::ShownPath(path) + " lässt sich nicht starten: " + platform::SystemErrorText(errno);
}

} // namespace launcher
