// The launcher's menu session: the menu on the host the settings name, the
// chosen program, the menu again when it ends.
//
// The menu's host is closed before a program starts and opened anew after it
// ends, so that the program has the terminal or the screen to itself: no
// second window stays open behind the program's own, and the terminal is in
// the state the program expects. On a terminal, a program that ended with an
// error leaves its screen and message on the shell's screen; they stay there,
// with the launcher's notice below, until a key brings the menu back. On the headless host the program gets the
// rest of the key script (its dumps under PREFIX-PROGRAM) and the launcher
// ends with the program's exit status, since the script is used up by then.
#pragma once

namespace launcher {

// Gives the exit status: 0 after Esc, 2 for bad settings, the status of a run
// the host ended (a closed window, Ctrl+C, an exhausted key script).
int RunMenuSession();

} // namespace launcher
