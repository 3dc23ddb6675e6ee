// Memory that destroyed buffers leave for the next buffer of their kind on
// the same thread: a process that runs one program after another (the tests
// in process, fuzzing) then reuses it instead of taking fresh pages at every
// start of graphics. A program run alone never gets any back.
#pragma once

#include <cstddef>

namespace platform {

// One pool per Kind (a tag type) of Vector (std::vector or similar): it
// keeps the memory of the largest buffer left since it was last taken.
template <class Vector, class Kind>
class SpareMemory {
public:
    // Keeps the memory of `buffer`, which is going away, if it is more than
    // the memory kept.
    static void Leave(Vector& buffer) {
        if (gone_ || buffer.capacity() <= Kept().capacity())
            return;
        buffer.clear();
        Kept().swap(buffer);
    }
    // Gives `buffer` the memory kept, empty, if `buffer` has room for fewer
    // than `size` elements and the memory kept for that many.
    static void Take(Vector& buffer, size_t size) {
        if (gone_ || buffer.capacity() >= size || Kept().capacity() < size)
            return;
        Kept().swap(buffer);
    }

private:
    struct Pool {
        Vector kept;
        ~Pool() { gone_ = true; } // buffers destroyed later keep their memory to themselves
    };
    static Vector& Kept() {
        thread_local Pool pool;
        return pool.kept;
    }
    static inline thread_local bool gone_ = false;
};

} // namespace platform
