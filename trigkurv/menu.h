// The text-mode screens of trigkurv: the introduction and the selection menu.
#pragma once

#include <cstdint>

namespace trigkurv {

// Shows the introduction, waits for one key, fills SineTable and clears the screen.
void ShowIntroduction();
// Shows the menu and returns the scan code of the first extended key pressed;
// all other keys are ignored.
int16_t SelectModule();

} // namespace trigkurv
