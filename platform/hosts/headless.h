// The headless host as a part: for RunProgram, benchmarks and tests that run
// a program in process.
#pragma once

#include "platform/host.h"
#include "platform/settings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Where the headless host's output goes instead of the files of a dump prefix
// and the process's standard output: tests that run a program in process keep
// it in memory. The host hands it what it would write, in the same order.
class HeadlessSink {
public:
    virtual ~HeadlessSink() = default;
    // The program's standard output.
    virtual void StandardOutput(std::string_view bytes) = 0;
    // The K-th dump (K from 1): `picture` carries its pixels and text cells.
    virtual void Dump(int number, const Picture& picture) = 0;
    // One event of the log at `ms` on the virtual clock ("delay 500", "bell").
    virtual void Log(int64_t ms, std::string_view event) = 0;
};

// A virtual clock, and dumps to files PREFIX-K.png / .txt / .svg / .pdf and
// the run's PREFIX.pdf (those of `formats`, pictures in `palette`, or without
// one PNG in the screen's and the vector formats in the print palette; PDF and
// SVG as worksheets with `handout`) and PREFIX.log when `dump_prefix` is not
// empty, or to `sink` when that is set (`dump_prefix` and `formats` are not
// used then; the sink is not owned and must outlive the host); with
// `snap_delays` On also at the start of every Delay and at every {Snap} of the
// script the machine replays (the host has no keys of its own: when the
// script has none left, the run ends). Every file is written whole or not at
// all.
struct HeadlessOptions {
    std::string dump_prefix;
    DumpFormats formats;
    std::optional<PaletteChoice> palette;
    Handout handout = Handout::Off;
    std::string program_title; // the catalogue's, for the papers
    SnapAtDelays snap_delays = SnapAtDelays::Off;
    HeadlessSink* sink = nullptr;
};

// Gives null and the reason in `error` when the dump prefix is not writable.
std::unique_ptr<Host> MakeHeadlessHost(HeadlessOptions options, std::string& error);

} // namespace platform
