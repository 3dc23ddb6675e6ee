// The menu loop across host runs, and the hand-over to a program.
#include "launcher/session.h"

#include "launcher/catalog.h"
#include "launcher/childrun.h"
#include "launcher/keptscreenwait.h"
#include "launcher/menu.h"
#include "launcher/programfile.h"
#include "launcher/scriptrest.h"
#include "platform/console/keyscriptwrite.h"
#include "platform/hosts/hosts.h"
#include "platform/keyrecorder.h"
#include "platform/program.h"
#include "platform/systemerror.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace launcher {
namespace {

using platform::Host;
using platform::Key;

constexpr int kBadSettings = 2;
constexpr int kCannotStartProgram = 127;
constexpr int kUserEnded = 130; // a closed window, Ctrl+C: not worth a notice

MenuState* g_menu = nullptr; // the menu of the running session, for MenuMain

void MenuMain() { RunMenu(*g_menu); }

// Counts the keys of the script that the menu takes.
class ScriptKeyCounter final : public platform::KeyWatcher {
public:
    explicit ScriptKeyCounter(uint64_t& taken) : taken_(taken) {}
    void KeyTaken(Key, uint64_t, bool from_script) override { taken_ += from_script ? 1 : 0; }

private:
    uint64_t& taken_;
};

int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "mathdemos: %s\n", message.c_str());
    return status;
}

// The key script `text` in a file without a name, as the path the program opens.
std::optional<std::string> ScriptFile(const std::string& text, std::string& error) {
    const int fd = memfd_create("mathdemos-keys", 0); // inherited by the program
    if (fd < 0) {
        error = "die Tasten lassen sich nicht an das Programm übergeben: " + platform::SystemErrorText(errno);
        return std::nullopt;
    }
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = "die Tasten lassen sich nicht an das Programm übergeben: " + platform::SystemErrorText(errno);
            close(fd);
            return std::nullopt;
        }
        written += static_cast<size_t>(n);
    }
    return "/proc/self/fd/" + std::to_string(fd);
}

// Headless: the program replaces the launcher, with the rest of the script.
int HandOverHeadless(const platform::Settings& settings, uint64_t keys_taken, const std::string& path,
                     std::string_view name) {
    std::string error;
    const std::string adapter = settings.keys_adapter ? platform::AdapterName(*settings.keys_adapter) : "";
    const auto file = ScriptFile(platform::KeyScriptText(ScriptRest(settings.keys, keys_taken), adapter), error);
    if (!file)
        return Fail(kCannotStartProgram, error);
    unsetenv("MATHDEMO_KEYS");
    setenv("MATHDEMO_KEYS_FILE", file->c_str(), 1);
    if (!settings.dump_prefix.empty())
        setenv("MATHDEMO_DUMP", (settings.dump_prefix + "-" + std::string(name)).c_str(), 1);
    ExecProgram(path, error);
    return Fail(kCannotStartProgram, error);
}

} // namespace

int RunMenuSession() {
    std::string error;
    const std::optional<platform::Settings> settings = platform::ReadBuildSettings(error);
    if (!settings)
        return Fail(kBadSettings, error);
    const platform::HostKind kind = settings->host.value_or(platform::DefaultHost(*settings));
    const platform::HostEntry entry = platform::FindHost(kind);
    if (entry == nullptr)
        return Fail(kBadSettings, "MATHDEMO_HOST: diesen Host gibt es in diesem Build nicht");

    MenuState state;
    g_menu = &state;
    for (;;) {
        uint64_t keys_taken = 0;
        ScriptKeyCounter counter(keys_taken);
        // On the headless host the menu takes the first keys of the script;
        // elsewhere the script is the program's alone (it finds it in the
        // environment, which it gets unchanged).
        platform::KeyOptions keys{kind == platform::HostKind::Headless ? settings->keys : platform::KeyScript{},
                                  platform::ReplayPace::Pace, &counter};
        std::fflush(stdout);
        const int status = entry(
            *settings,
            [&](std::unique_ptr<Host> host) {
                return platform::RunOnHost(std::move(host), settings->adapter, MenuMain, settings->faults,
                                           std::move(keys));
            },
            error);
        if (status == platform::kHostCannotStart)
            return Fail(kBadSettings, error);
        if (status != 0 || !state.chosen)
            return status;

        const std::string_view name = kPrograms[*state.chosen].name;
        const std::optional<std::string> path = ProgramFile(name, error);
        if (kind == platform::HostKind::Headless)
            return path ? HandOverHeadless(*settings, keys_taken, *path, name) : Fail(kCannotStartProgram, error);
        state.notice.clear();
        if (!path) {
            state.notice = std::string(name) + " ist nicht installiert.";
            Fail(0, error);
            continue;
        }
        int end_signal = 0;
        const int program_status = RunChild(*path, end_signal, error);
        if (end_signal != 0)
            return 128 + end_signal;
        if (program_status == kCouldNotStart)
            state.notice = std::string(name) + " konnte nicht gestartet werden.";
        else if (program_status != 0 && program_status != kUserEnded) {
            state.notice = std::string(name) + " endete mit dem Exit-Code " + std::to_string(program_status) + ".";
            // Its screen and message (a runtime error) stand on the terminal's
            // normal screen, which the menu would cover at once.
            if (kind == platform::HostKind::Terminal)
                WaitForKeyUnderKeptScreen(state.notice);
        }
    }
}

} // namespace launcher
