// Running a program: RunProgram picks the host from the machine settings, sets
// up the Machine, runs the program's main routine and turns the way it ended into
// the process exit status. A program's main() is
//
//     int main() { return platform::RunProgram(countloop::Main); }
#pragma once

#include "platform/host.h"
#include "platform/machine.h"

#include <memory>
#include <string_view>

namespace platform {

using ProgramMain = void (*)();

// Returns the exit status: 0 after a normal return, the code of Exit, the code
// of a fatal runtime error (its message is written to the program's standard
// output at the cursor), the status of a RunAborted from the host, and 2 when
// the settings are wrong (the program does not start then). `title` is the
// program's German title from the catalogue (its generated main() passes it),
// which its papers carry (Settings::program_title).
int RunProgram(ProgramMain main, std::string_view title = {});

// What a program's Exit throws (platform/calls/exit.h): the run ends with `code`.
struct ProgramExit {
    int code;
};

// Runs `main` on a new Machine with the given host (the current machine for
// the length of the run), its keys replayed and recorded as `keys` says, and
// gives the exit status. RunProgram and tests use it.
int RunOnHost(std::unique_ptr<Host> host, Adapter adapter, ProgramMain main, GraphicsFaults faults = {},
              KeyOptions keys = {});

} // namespace platform
