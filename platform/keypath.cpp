// Replay, recording and the machine's clock on the way of the keys.
#include "platform/keypath.h"

#include "platform/keys/keycodes.h"

#include <chrono>

namespace platform {

KeyPath::KeyPath(KeyOptions options)
    : cursor_(std::move(options.replay)), pace_(options.pace), watcher_(options.watcher) {
    replaying_ = !cursor_.AtEnd();
}

void KeyPath::Begin(Host& host, Adapter adapter) {
    real_time_ = host.RealTime();
    if (watcher_ != nullptr)
        watcher_->Begin(adapter);
    if (replaying_)
        host.ShowReplay(Pace() == ReplayPace::Step ? ReplayMark::Stepping : ReplayMark::Playing);
}

void KeyPath::EndReplay(Host& host) {
    if (!replaying_)
        return;
    replaying_ = false;
    host.ShowReplay(ReplayMark::Off);
}

bool KeyPath::Advance(Host& host) {
    for (;;) {
        if (cursor_.AtWait()) {
            due_ms_ += cursor_.TakeWait();
            continue;
        }
        if (cursor_.AtEnd()) {
            EndReplay(host);
            return false;
        }
        if (!Due())
            return false;
        if (cursor_.AtSnap()) {
            while (cursor_.AtSnap())
                cursor_.TakeSnap();
            host.Snapshot();
            continue;
        }
        return Pace() != ReplayPace::Step || granted_;
    }
}

bool KeyPath::Typed(Host& host, Key key) {
    if (key == FunctionKey(12)) {
        if (Pace() == ReplayPace::Step)
            granted_ = true;
        else
            hurry_ = true;
        return false;
    }
    EndReplay(host);
    typed_ = key;
    return true;
}

bool KeyPath::WaitForTeacher(Host& host, int ms) { return host.WaitForKey(ms) && Typed(host, host.WaitKey()); }

// The replay ends with its last item: the mark goes as the last key comes.
Key KeyPath::TakeScriptKey(Host& host) {
    granted_ = false;
    hurry_ = false;
    const Key key = cursor_.TakeKey();
    due_ms_ = clock_ms_;
    if (cursor_.AtEnd())
        EndReplay(host);
    return Deliver(key, true);
}

Key KeyPath::Deliver(Key key, bool from_script) {
    const uint64_t wait = clock_ms_ - last_key_ms_;
    last_key_ms_ = clock_ms_;
    if (watcher_ != nullptr)
        watcher_->KeyTaken(key, wait, from_script);
    return key;
}

// While the program waits for a key, nothing it shows depends on the clock:
// the clock may go straight to the time of the script's next key.
Key KeyPath::WaitKey(Host& host) {
    while (replaying_ && !typed_) {
        if (Advance(host))
            return TakeScriptKey(host);
        if (!replaying_)
            break;
        const bool for_teacher = Pace() == ReplayPace::Step && !granted_;
        int ms = -1;
        if (!for_teacher)
            ms = Hurried() ? 0 : static_cast<int>(due_ms_ - clock_ms_);
        if (WaitForTeacher(host, ms))
            break;
        if (!for_teacher || granted_)
            clock_ms_ = std::max(clock_ms_, due_ms_);
    }
    if (typed_) {
        const Key key = *typed_;
        typed_.reset();
        return Deliver(key, false);
    }
    // A key that is there already costs no time: what the program shows
    // then must not depend on how busy the computer was.
    if (host.WaitForKey(0))
        return Deliver(host.WaitKey(), false);
    if (watcher_ != nullptr)
        watcher_->Idle();
    const auto start = std::chrono::steady_clock::now();
    const Key key = host.WaitKey();
    if (real_time_)
        clock_ms_ += static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    return Deliver(key, false);
}

// A program that polls goes on drawing between polls, so the clock goes on
// only by the poll's tick; step by step it stops at the time of the next key
// until the teacher lets it come.
bool KeyPath::KeyAvailable(Host& host) {
    if (typed_)
        return true;
    if (replaying_) {
        if (Advance(host))
            return true;
        if (replaying_) {
            if (Pace() == ReplayPace::Step && Due()) {
                while (!granted_)
                    if (WaitForTeacher(host, -1))
                        return true;
                return true;
            }
            if (WaitForTeacher(host, Hurried() ? 0 : kPollTickMs))
                return true;
            clock_ms_ += kPollTickMs;
            return false;
        }
    }
    if (host.KeyAvailable())
        return true;
    clock_ms_ += kPollTickMs;
    return false;
}

void KeyPath::Delay(Host& host, int ms) {
    clock_ms_ += static_cast<uint64_t>(ms);
    if (replaying_ && real_time_ && Hurried())
        return;
    host.Delay(ms);
}

} // namespace platform
