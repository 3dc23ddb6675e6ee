// Host selection and the end of a program run.
#include "platform/program.h"

#include "mathcore/real6.h"
#include "platform/console.h"
#include "platform/hosts/hosts.h"
#include "platform/keyscript.h"
#include "platform/settings.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <optional>
#include <sstream>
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

// The key script of the headless host, or the error that keeps the program from starting.
std::optional<std::vector<ScriptItem>> LoadKeyScript(std::string& error) {
    std::string script;
    if (const auto keys = Env("MATHDEMO_KEYS")) {
        script = *keys;
    } else if (const auto path = Env("MATHDEMO_KEYS_FILE")) {
        std::ifstream file(*path, std::ios::binary);
        if (!file) {
            error = "MATHDEMO_KEYS_FILE: cannot read " + *path;
            return std::nullopt;
        }
        std::ostringstream content;
        content << file.rdbuf();
        script = content.str();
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
        return RunOnHost(MakeHeadlessHost(std::move(options)), adapter, main);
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
