// The headless host as a part: for RunProgram, benchmarks and tests that run
// a program in process.
#pragma once

#include "platform/console/keyscript.h"
#include "platform/host.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

// Keys from a parsed script, a virtual clock, and dumps to files
// PREFIX-K.png / PREFIX-K.txt / PREFIX.log when `dump_prefix` is not empty.
struct HeadlessOptions {
    std::vector<ScriptItem> script;
    std::string dump_prefix;
};

// Gives null and the reason in `error` when the dump prefix is not writable.
std::unique_ptr<Host> MakeHeadlessHost(HeadlessOptions options, std::string& error);

} // namespace platform
