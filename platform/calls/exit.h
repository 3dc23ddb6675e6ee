// Ending a program from anywhere in it, with an exit status.
#pragma once

namespace platform {

// Ends the program with `code` (unwinds to RunOnHost, which makes it the exit status).
[[noreturn]] void Exit(int code);

} // namespace platform
