// Splitting a parsed key script.
#include "launcher/scriptrest.h"

#include <algorithm>

namespace launcher {

using platform::KeyScript;
using platform::ScriptAction;
using platform::ScriptItem;

// Walks past the taken keys, then copies what is left. With 3 keys, a snapshot and 2 keys, taking
// 4 leaves 1 key, while taking 3 stops before the snapshot and keeps it. Taking more keys than
// there are gives an empty script.
KeyScript ScriptRest(const KeyScript& items, uint64_t keys_taken) {
    KeyScript rest;
    auto item = items.begin();
    uint32_t used = 0; // keys of *item already taken
    while (keys_taken > 0 && item != items.end()) {
        const ScriptItem here = *item;
        if (here.action != ScriptAction::Key) {
            ++item;
            continue;
        }
        const uint64_t taken = std::min<uint64_t>(keys_taken, here.count);
        keys_taken -= taken;
        if (taken == here.count)
            ++item;
        else
            used = static_cast<uint32_t>(taken);
    }
    for (bool first = true; item != items.end(); ++item, first = false) {
        ScriptItem left = *item;
        // Only the first item left can be partly used.
        if (first)
            left.count -= used;
        rest.Append(left);
    }
    return rest;
}

} // namespace launcher
