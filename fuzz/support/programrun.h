// Runs a whole program in process for fuzzing: its main routine on a Machine
// with the fuzzing host (keys from the input, no time, no screen), as
// RunProgram would, and checks that it ended in a way the program may end.
//
// The program comes from its library (NAME_program), its main routine
// declared in its header.
#pragma once

#include "platform/host.h"
#include "platform/machine.h"
#include "platform/program.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace fuzzsupport {

// The adapter an input's first byte picks: mostly VGA, sometimes each other one.
platform::Adapter AdapterOf(std::uint8_t byte);

// Runs `main` on the keys of `data` (after its first byte, which picks the
// adapter when `vary_adapter` is set) and aborts unless the exit status is
// 124 (keys used up) or one of `ends`.
void RunProgramOnKeys(platform::ProgramMain main, const std::uint8_t* data, std::size_t size,
                      const std::vector<platform::Key>& favourites, std::initializer_list<int> ends, bool vary_adapter);

} // namespace fuzzsupport
