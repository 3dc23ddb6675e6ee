// The hand-over of a headless run's key script from the menu to the program it
// starts: the menu takes keys from the script, and the program gets the rest,
// as if the same person went on typing. The rest is written out as key script
// text again (platform/console/keyscriptwrite.h), which the program's settings
// read as any other script.
#pragma once

#include "platform/console/keyscript.h"

#include <cstdint>

namespace launcher {

// The items that follow the first `keys_taken` keys (snapshots before the
// last of those keys count as taken, those after it belong to the rest).
platform::KeyScript ScriptRest(const platform::KeyScript& items, uint64_t keys_taken);

} // namespace launcher
