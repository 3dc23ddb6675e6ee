// The one way of every key to a program: the machine's waits for a key
// (WaitKey, KeyAvailable) and its Delays pass here, on every host. Here a
// replayed key script is fed in before the keyboard's keys, and here every
// key the program gets is told to a watcher (a recording), with the time
// since the key before it on the machine's clock.
//
// The machine's clock counts what a program can tell of time: a Delay's
// milliseconds, kPollTickMs for each KeyAvailable that finds no key, and the
// time a WaitKey waited. A script's {Wait N} holds its next item back until
// the clock is N past the key before; a program that polls the keyboard
// between Delays therefore sees each replayed key after the same Delays and
// polls as when it was recorded, whatever the host and however fast it is.
//
// A replay runs at its recorded pace (waits in real time), fast (waits and
// Delays take no time) or step by step (each key of the script waits for the
// teacher's key, F12, which no program uses). F12 at the recorded pace
// hurries to the next key. Any other key typed during a replay ends it and
// goes to the program: the keyboard is the class's again, as it is when the
// script ends. The headless host's clock is virtual; there a script always
// runs at its pace, taking no real time.
#pragma once

#include "platform/console/keyscript.h"
#include "platform/graphics/driver.h"
#include "platform/host.h"

#include <cstdint>
#include <optional>

namespace platform {

// How a host with a real clock plays a key script.
enum class ReplayPace : uint8_t { Pace, Fast, Step };

// Told of each key a program gets, for a recording.
class KeyWatcher {
public:
    virtual ~KeyWatcher() = default;
    // The run begins on a machine with `adapter`.
    virtual void Begin(Adapter adapter) { (void)adapter; }
    // The program got `key` `wait_ms` after the key before it (or the start
    // of the run) on the machine's clock; `from_script` when the replay gave it.
    virtual void KeyTaken(Key key, uint64_t wait_ms, bool from_script) = 0;
    // The program is about to wait for a key typed by someone: a moment to
    // write out what was recorded.
    virtual void Idle() {}
};

struct KeyOptions {
    KeyScript replay; // played before the keyboard's keys
    ReplayPace pace = ReplayPace::Pace;
    KeyWatcher* watcher = nullptr; // not owned; outlives the run
};

// What a KeyAvailable without a key counts on the machine's clock: the host
// waits about as long for a key before it says no.
inline constexpr int kPollTickMs = 10;

class KeyPath {
public:
    explicit KeyPath(KeyOptions options);

    // At the start of the run: tells the watcher, shows the replay's mark.
    void Begin(Host& host, Adapter adapter);
    Key WaitKey(Host& host);
    bool KeyAvailable(Host& host);
    void Delay(Host& host, int ms);

    bool replaying() const { return replaying_; }
    // Whether the replay's next item after its waits is a {Snap}.
    bool SnapshotAhead() const { return replaying_ && cursor_.SnapAhead(); }
    uint64_t clock_ms() const { return clock_ms_; }

private:
    ReplayPace Pace() const { return real_time_ ? pace_ : ReplayPace::Pace; }
    bool Hurried() const { return Pace() == ReplayPace::Fast || hurry_; }
    bool Due() const { return clock_ms_ >= due_ms_; }
    // Takes the waits and the snapshots that are due; gives whether the
    // script's next key may go to the program now. Ends the replay at the
    // end of the script.
    bool Advance(Host& host);
    // Waits for the teacher's key, then gives whether a typed key took over.
    bool WaitForTeacher(Host& host, int ms);
    // A key typed during the replay: gives whether it took over.
    bool Typed(Host& host, Key key);
    void EndReplay(Host& host);
    Key TakeScriptKey(Host& host);
    Key Deliver(Key key, bool from_script);

    KeyScriptCursor cursor_;
    ReplayPace pace_;
    KeyWatcher* watcher_;
    bool replaying_ = false;
    bool real_time_ = true;
    bool granted_ = false;     // step by step: the teacher let the next key come
    bool hurry_ = false;       // at the recorded pace: the teacher skips to the next key
    std::optional<Key> typed_; // the key that took over, not yet read
    uint64_t clock_ms_ = 0;
    uint64_t due_ms_ = 0;      // when the script's next item may come
    uint64_t last_key_ms_ = 0; // when the program got its last key
};

} // namespace platform
