// The keyboard and the speaker as linode's dialogues use them; the keys are
// compared with the codes of platform/keys/keycodes.h.
#pragma once

#include "platform/calls/textcalls.h"

#include <cstdint>

namespace linode {

// Waits until a key is there and reads one character code (an extended key
// gives 0 now and its scan code at the next call). The wait is the host's
// own, which sleeps until the key comes, rather than a loop asking whether
// one is there.
inline uint8_t NextKey() { return platform::ReadKey(); }

// The answer to a key that means nothing at the moment.
inline void Beep() {
    platform::Sound(880);
    platform::Delay(500);
    platform::NoSound();
}

} // namespace linode
