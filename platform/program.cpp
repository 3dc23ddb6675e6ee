// Host selection and the end of a program run.
#include "platform/program.h"

#include "mathcore/real6.h"
#include "platform/hosts/hosts.h"
#include "platform/keyrecorder.h"
#include "platform/recordfile.h"
#include "platform/standardfds.h"

#include <cstdio>
#include <optional>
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

int RunOnHost(std::unique_ptr<Host> host, Adapter adapter, ProgramMain main, GraphicsFaults faults, KeyOptions keys) {
    Machine machine(std::move(host), adapter, std::move(faults), std::move(keys));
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

int RunProgram(ProgramMain main, std::string_view title) {
    ReopenClosedStandardDescriptors();
    std::string error;
    std::optional<Settings> settings = ReadBuildSettings(error);
    if (!settings)
        return SettingsError(error);
    settings->program_title = title;
    // Only without MATHDEMO_HOST is the display probed (value_or would probe it always).
    const HostKind kind = settings->host ? *settings->host : DefaultHost(*settings);
    const HostEntry entry = FindHost(kind);
    if (entry == nullptr)
        return SettingsError("MATHDEMO_HOST: " + HostName(kind) + " gibt es in diesem Programm nicht");
    // The recording's file is made before the host starts, so that a folder
    // it cannot be written to stops the program before it begins.
    std::unique_ptr<RecordFile> record_file;
    RecordSink* record_sink = nullptr;
    if (!settings->record_path.empty()) {
        record_file = RecordFile::Open(settings->record_path, error);
        if (!record_file)
            return SettingsError("MATHDEMO_RECORD: " + error);
        record_sink = record_file.get();
    } else if (settings->record_in_memory) {
        PageRecording().Clear();
        record_sink = &PageRecording();
    }
    std::optional<KeyRecorder> recorder;
    if (record_sink != nullptr)
        recorder.emplace(*record_sink);
    KeyOptions keys{settings->keys, settings->replay_pace, recorder ? &*recorder : nullptr};
    std::fflush(stdout);
    int status = entry(
        *settings,
        [&](std::unique_ptr<Host> host) {
            return RunOnHost(std::move(host), settings->adapter, main, settings->faults, std::move(keys));
        },
        error);
    if (status == kHostCannotStart)
        return SettingsError(error);
    if (record_file && !record_file->Complete(error))
        status = SettingsError("MATHDEMO_RECORD: " + error);
    else if (recorder && recorder->cut())
        std::fprintf(stderr, "MATHDEMO_RECORD: die Aufnahme endet nach %zu MiB; was danach kam, fehlt darin\n",
                     KeyRecorder::kMaxBytes >> 20);
    return status;
}

} // namespace platform
