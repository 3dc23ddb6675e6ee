// Host selection and the end of a program run.
#include "platform/program.h"

#include "mathcore/real6.h"
#include "platform/console.h"
#include "platform/hosts/hosts.h"
#include "platform/keyscript.h"
#include "platform/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

namespace platform {
#ifndef __EMSCRIPTEN__
namespace {

constexpr int kBadSettings = 2;

std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

int SettingsError(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return kBadSettings;
}

// Key scripts longer than this are refused: a script is typed by hand or made
// by a test, and a path to something endless (a device) must not fill memory.
constexpr size_t kMaxKeyScriptBytes = size_t{16} << 20;

// The content of a key script file: a regular file of at most
// kMaxKeyScriptBytes. A FIFO or device is refused before anything is read
// from it (it is opened without waiting, then looked at).
std::optional<std::string> ReadKeyScriptFile(const std::string& path, std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "MATHDEMO_KEYS_FILE: cannot read " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::string content;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "MATHDEMO_KEYS_FILE: " + path + " is not a regular file";
    } else if (static_cast<uint64_t>(info.st_size) > kMaxKeyScriptBytes) {
        error = "MATHDEMO_KEYS_FILE: " + path + " is larger than " +
                std::to_string(kMaxKeyScriptBytes >> 20) + " MiB";
    } else {
        // Read up to one byte past the limit, in case the file grows meanwhile.
        content.resize(kMaxKeyScriptBytes + 1);
        size_t used = 0;
        for (;;) {
            const ssize_t n = read(fd, content.data() + used, content.size() - used);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error = "MATHDEMO_KEYS_FILE: cannot read " + path + ": " + std::strerror(errno);
                break;
            }
            if (n == 0 || (used += static_cast<size_t>(n)) == content.size())
                break;
        }
        if (error.empty() && used > kMaxKeyScriptBytes)
            error = "MATHDEMO_KEYS_FILE: " + path + " is larger than " +
                    std::to_string(kMaxKeyScriptBytes >> 20) + " MiB";
        content.resize(used);
    }
    close(fd);
    if (!error.empty())
        return std::nullopt;
    return content;
}

// The key script of the headless host, or the error that keeps the program from starting.
std::optional<std::vector<ScriptItem>> LoadKeyScript(std::string& error) {
    std::string script;
    if (const auto keys = Env("MATHDEMO_KEYS")) {
        script = *keys;
    } else if (const auto path = Env("MATHDEMO_KEYS_FILE")) {
        auto content = ReadKeyScriptFile(*path, error);
        if (!content)
            return std::nullopt;
        script = std::move(*content);
    }
    ParsedKeyScript parsed = ParseKeyScript(script);
    if (parsed.error) {
        error = "key script: position " + std::to_string(parsed.error->position) + ": " + parsed.error->message;
        return std::nullopt;
    }
    return std::move(parsed.items);
}

} // namespace
#endif

void Exit(int code) { throw ProgramExit{code}; }

int RunOnHost(std::unique_ptr<Host> host, Adapter adapter, ProgramMain main) {
    Machine::Install(std::make_unique<Machine>(std::move(host), adapter));
    Machine& machine = Machine::Get();
    RunEnd end;
    try {
        main();
    } catch (const ProgramExit& e) {
        end.exit_code = e.code;
    } catch (const mathcore::FatalError& e) {
        end.exit_code = e.code();
        end.runtime_error = true;
        end.message = mathcore::RuntimeErrorMessage(e);
        // The message goes straight to the standard output, so it appears at
        // the cursor whatever the console's pending I/O code.
        try {
            StandardOutput(end.message + "\r\n");
        } catch (const RunAborted&) {
        }
    } catch (const RunAborted& e) {
        end.exit_code = e.exit_status;
        if (!e.reason.empty())
            std::fprintf(stderr, "%s\n", e.reason.c_str());
    }
    const int status = machine.host().Finish(machine.CurrentPicture(), end);
    Machine::Install(nullptr);
    return status;
}

int RunProgram(ProgramMain main) {
#ifdef __EMSCRIPTEN__
    return RunOnWebPage(main); // a web build has only its page as host
#else
    std::optional<HostKind> kind;
    if (const auto name = Env("MATHDEMO_HOST")) {
        kind = ParseHostKind(*name);
        if (!kind)
            return SettingsError("MATHDEMO_HOST: unknown host '" + *name + "' (valid: " +
                                 std::string(kHostNames) + ")");
    } else {
        kind = WindowHostBuilt() && WindowDisplayAvailable() ? HostKind::Window : HostKind::Terminal;
    }

    Adapter adapter = Adapter::Vga;
    if (const auto name = Env("MATHDEMO_ADAPTER")) {
        const auto parsed = ParseAdapter(*name);
        if (!parsed)
            return SettingsError("MATHDEMO_ADAPTER: unknown adapter '" + *name + "' (valid: " +
                                 std::string(kAdapterNames) + ")");
        adapter = *parsed;
    }

    std::fflush(stdout);
    switch (*kind) {
    case HostKind::Headless: {
        std::string error;
        auto script = LoadKeyScript(error);
        if (!script)
            return SettingsError(error);
        HeadlessOptions options{std::move(*script), Env("MATHDEMO_DUMP").value_or("")};
        auto host = MakeHeadlessHost(std::move(options), error);
        if (!host)
            return SettingsError(error);
        return RunOnHost(std::move(host), adapter, main);
    }
    case HostKind::Terminal: {
        std::string error;
        auto host = MakeTerminalHost(error);
        if (!host)
            return SettingsError(error);
        return RunOnHost(std::move(host), Adapter::None, main);
    }
    case HostKind::Window: {
        if (!WindowHostBuilt())
            return SettingsError("MATHDEMO_HOST: this build has no window host (valid here: terminal, headless)");
        std::string error;
        const int status = RunInWindow(
            [&](std::unique_ptr<Host> host) { return RunOnHost(std::move(host), adapter, main); }, error);
        if (status < 0)
            return SettingsError("window host: " + error);
        return status;
    }
    }
    return kBadSettings;
#endif
}

} // namespace platform
