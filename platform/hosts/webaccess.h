// The web page's side of what the screen says (platform/access): the view
// the page mirrors into its accessibility tree and live region, fed with the
// keys the program is given and kept after the end of the run.
#pragma once

#include "platform/access/accessview.h"

namespace platform {

// The view of this page's run; it outlives the machine.
AccessView& PageAccessView();

} // namespace platform
