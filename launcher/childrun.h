// Starting a program's executable: as a child process that the launcher waits
// for (from the menu), or in place of the launcher (`mathdemos PROGRAM`). Both
// pass the launcher's environment on unchanged and use no shell, and the
// program gets no arguments, as when it is started by itself.
#pragma once

#include <string>

namespace launcher {

inline constexpr int kCouldNotStart = -1;

// Runs `path` as a child and waits for its end. Gives its exit status (128 +
// the signal for one that a signal ended), or kCouldNotStart with the reason
// in `error`. While it runs, Ctrl+C and Ctrl+\ are the child's alone; SIGTERM
// and SIGHUP are passed on to it and then end the launcher as well
// (`ended_by_signal` is set to the signal).
int RunChild(const std::string& path, int& ended_by_signal, std::string& error);

// Replaces the launcher by the program; returns only when that fails (with the
// reason in `error`).
void ExecProgram(const std::string& path, std::string& error);

} // namespace launcher
