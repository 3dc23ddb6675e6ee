// The headless host as a part: for RunProgram, benchmarks and tests that run
// a program in process.
#pragma once

#include "platform/console/keyscript.h"
#include "platform/host.h"
#include "platform/settings.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

// Keys from a parsed script, a virtual clock, and dumps to files
// PREFIX-K.png / .txt / .svg / .pdf (those of `formats`, pictures in
// `palette`) and PREFIX.log when `dump_prefix` is not empty; with
// `snap_delays` On also at the start of every Delay.
struct HeadlessOptions {
    std::vector<ScriptItem> script;
    std::string dump_prefix;
    DumpFormats formats;
    PaletteChoice palette = PaletteChoice::Screen;
    SnapAtDelays snap_delays = SnapAtDelays::Off;
};

// Gives null and the reason in `error` when the dump prefix is not writable,
// or when SVG or PDF dumps are asked for and their writer cannot be loaded.
std::unique_ptr<Host> MakeHeadlessHost(HeadlessOptions options, std::string& error);

} // namespace platform
