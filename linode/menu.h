// The text-mode screens of linode: the title and the case menu. Esc on either
// clears the screen and ends the program with exit code 0.
#pragma once

namespace linode {

// Shows the title screen and waits for one key.
void ShowTitle();
// Shows the case menu and sets CaseNo when a case is confirmed with Enter.
void ChooseCase();

} // namespace linode
