// Where the launcher finds a program's executable: in an installed package in
// the program folder beside the launcher's own folder (bin/../libexec/mathdemos),
// in a build next to the launcher itself. The folder comes from the path of
// the running launcher, never from the environment or the command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace launcher {

// The executable of the program `name` (one of kPrograms), or nothing and the
// reason in `error` when it is not there or cannot be run.
std::optional<std::string> ProgramFile(std::string_view name, std::string& error);

// The folder the programs are looked for in: `launcher_dir`/MATHDEMOS_PROGRAM_DIR
// when that folder exists, else `launcher_dir` itself.
std::string ProgramFolder(const std::string& launcher_dir);

} // namespace launcher
