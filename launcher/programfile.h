// Where the launcher finds a program's executable: as a companion of the
// running launcher (platform/companionfile.h), in an installed package in
// bin/../libexec/mathdemos, in a build beside the launcher itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace launcher {

// The executable of the program `name` (one of kPrograms), or nothing and the
// reason in `error` when it is not there or cannot be run.
std::optional<std::string> ProgramFile(std::string_view name, std::string& error);

} // namespace launcher
