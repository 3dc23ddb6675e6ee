// Host selection and the end of a program run.
#include "platform/program.h"

#include "mathcore/real6.h"
#include "platform/console.h"
#include "platform/hosts/hosts.h"

#include <cstdio>
#include <string>

namespace platform {
namespace {

constexpr int kBadSettings = 2;

int SettingsError(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return kBadSettings;
}

std::string HostName(HostKind kind) {
    switch (kind) {
    case HostKind::Window: return "window";
    case HostKind::Terminal: return "terminal";
    case HostKind::Headless: return "headless";
    case HostKind::Web: return "web";
    }
    return "?";
}

} // namespace

void Exit(int code) { throw ProgramExit{code}; }

int RunOnHost(std::unique_ptr<Host> host, Adapter adapter, ProgramMain main, GraphicsFaults faults) {
    Machine machine(std::move(host), adapter, std::move(faults));
    MachineScope scope(machine);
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
    return machine.host().Finish(machine.LastPicture(), end);
}

int RunProgram(ProgramMain main) {
    std::string error;
    const std::optional<Settings> settings = ReadBuildSettings(error);
    if (!settings)
        return SettingsError(error);
    // Only without MATHDEMO_HOST is the display probed (value_or would probe it always).
    const HostKind kind = settings->host ? *settings->host : DefaultHost(*settings);
    const HostEntry entry = FindHost(kind);
    if (entry == nullptr)
        return SettingsError("MATHDEMO_HOST: " + HostName(kind) + " gibt es in diesem Programm nicht");
    std::fflush(stdout);
    const int status = entry(
        *settings,
        [&](std::unique_ptr<Host> host) {
            return RunOnHost(std::move(host), settings->adapter, main, settings->faults);
        },
        error);
    if (status == kHostCannotStart)
        return SettingsError(error);
    return status;
}

} // namespace platform
