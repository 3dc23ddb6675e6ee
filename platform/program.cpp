// Host selection and the end of a program run.
#include "platform/program.h"

#include "mathcore/real6.h"
#include "platform/hosts/hosts.h"
#include "platform/standardfds.h"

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

int RunOnHost(std::unique_ptr<Host> host, Adapter adapter, ProgramMain main, GraphicsFaults faults) {
    Machine machine(std::move(host), adapter, std::move(faults));
    MachineScope scope(machine);
    RunEnd end;
    std::string abort_reason;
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
            machine.console().StandardOutput(end.message + "\r\n");
        } catch (const RunAborted&) {
        }
    } catch (const RunAborted& e) {
        end.exit_code = e.exit_status;
        abort_reason = e.reason;
    }
    // The reason is written once the host has ended, so that it stands on the
    // shell's screen, not on a terminal screen that the host's end takes away.
    const int status = machine.host().Finish(machine.LastPicture(), end);
    if (!abort_reason.empty())
        std::fprintf(stderr, "%s\n", abort_reason.c_str());
    return status;
}

int RunProgram(ProgramMain main) {
    ReopenClosedStandardDescriptors();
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
