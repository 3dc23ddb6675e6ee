// After a program that ended with an error on the terminal, its kept screen
// and message stand on the shell's screen (the terminal host writes them
// there at its end). The menu's screen would cover them at once; so they stay
// until a key is pressed, as the window keeps a program's screen after an error.
#pragma once

#include <string_view>

namespace launcher {

// Writes `notice` on the line below the program's screen with the request for a
// key, and waits for one (an escape sequence is taken whole, so that none of
// it reaches the menu). Returns at once where the input is no terminal or has
// ended. SIGTERM and SIGHUP meanwhile end the launcher with the terminal as it was.
void WaitForKeyUnderKeptScreen(std::string_view notice);

} // namespace launcher
