// The programs the launcher knows: the seven classroom programs of the
// catalogue (catalog/programs.json), in the order of its menu, each with its
// German title and the one line the menu shows. A program is started only by
// one of these names, so that nothing from outside (an argument, a key) can
// change what is run.
#pragma once

#include "catalog/programs.h"

#include <optional>
#include <string_view>

namespace launcher {

using ProgramEntry = catalog::Entry;
using catalog::kPrograms;

// The width of a menu line on the launcher's screen; every entry's fits.
inline constexpr size_t kLineWidth = 56;

// The index of the program named exactly `name`.
std::optional<size_t> FindProgram(std::string_view name);

} // namespace launcher
