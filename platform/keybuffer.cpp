// The bounded buffer of typed keys.
#include "platform/keybuffer.h"

namespace platform {

KeyBuffer::Pushed KeyBuffer::Push(Key key, Clock::time_point now) {
    if (size_ < kCapacity) {
        // The ring wraps: with first_ 13 and size_ 4 the key goes to slot 17 % 15 = 2.
        keys_[(first_ + size_) % kCapacity] = key;
        ++size_;
        return Pushed::Kept;
    }
    // A silent loss leaves last_bell_ alone, so a long paste still rings every kBellGap.
    if (last_bell_ && now - *last_bell_ < kBellGap)
        return Pushed::Lost;
    last_bell_ = now;
    return Pushed::LostRingTheBell;
}

Key KeyBuffer::Pop() {
    const Key key = keys_[first_];
    first_ = (first_ + 1) % kCapacity;
    --size_;
    return key;
}

} // namespace platform
