// The files that come with the running executable: the modules it loads
// (mathdemos-window.so) and, for the launcher, the
// programs it starts. Where they are comes from the executable's own path,
// never from the environment or a command line: in an installed package
// the launcher is in bin/ and they are in ../libexec/mathdemos beside it;
// in a build, and for the installed programs themselves, they are beside
// the executable.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What the file is for: a module to load (a regular file), or a program to
// start (a regular file that may be executed).
enum class CompanionUse { Module, Program };

// The folder the companions of `executable` are in: its folder's
// kInstalledCompanionFolder when that is a folder, else its own folder.
inline constexpr std::string_view kInstalledCompanionFolder = "../libexec/mathdemos";
std::string CompanionFolder(const std::string& executable);

// The path of the companion `name` of `executable`, or null with the
// reason, in German, in `error` when it is missing or of no use as `use`.
std::optional<std::string> FindCompanionFileOf(const std::string& executable, std::string_view name, CompanionUse use,
                                               std::string& error);

// The same for the running executable (/proc/self/exe).
std::optional<std::string> FindCompanionFile(std::string_view name, CompanionUse use, std::string& error);

} // namespace platform
