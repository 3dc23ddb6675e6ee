// The keys typed and not yet read, as the PC kept them: at most 15, and a key
// typed while they are full is lost and rings the bell. A host keeps its typed
// keys here, so that a paste of megabytes into a program that reads them
// slowly costs no more memory than a few keys. The bell rings at most every
// kBellGap, not once for each key of a paste.
#pragma once

#include "platform/keys/key.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>

namespace platform {

class KeyBuffer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t kCapacity = 15;
    static constexpr auto kBellGap = std::chrono::milliseconds(250);

    // What Push did with a key.
    enum class Pushed { Kept, Lost, LostRingTheBell };

    // Keeps `key` when there is room; typed at `now`.
    Pushed Push(Key key, Clock::time_point now = Clock::now());
    // The oldest key; callers guarantee !empty().
    Key Pop();
    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    void Clear() { size_ = 0; }

private:
    std::array<Key, kCapacity> keys_{};
    size_t first_ = 0;
    size_t size_ = 0;
    std::optional<Clock::time_point> last_bell_;
};

} // namespace platform
