// The bridge between the window host's two threads. The program runs on a
// thread of its own and talks to the window through WindowHost, which puts
// pictures into the bridge and takes keys from it; the window, on the main
// thread, takes the pictures, puts the keys and sets `closed`. Waiting costs no
// CPU: the program thread sleeps on the condition variable, and the main
// thread is woken by an SDL event of its own.
#pragma once

#include "platform/host.h"
#include "platform/hosts/ownedpicture.h"
#include "platform/hosts/paperfile.h"
#include "platform/hosts/speaker.h"
#include "platform/keybuffer.h"

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

// The exit status of a run whose window the user closed.
inline constexpr int kWindowClosedStatus = 130;

struct WindowBridge {
    std::mutex mutex;
    std::condition_variable changed; // keys, closed
    KeyBuffer keys;                  // typed and not yet read (at most 15)
    bool closed = false;             // the user closed the window
    bool program_done = false;
    // The latest picture; its changed rows gather until the main thread takes it.
    OwnedPicture frame;
    bool frame_new = false;
    // Shift+PrtSc or Ctrl+P: the main thread asks for a PDF of the screen,
    // the program thread writes it at its next host call (it has the display
    // list) in `paper`'s palette and layout and leaves what the title is to
    // say (windowsave.h).
    bool pdf_requested = false;
    PaperChoice paper;
    // Alt+K: the same for the sound of the plot's curves, which the program
    // thread makes and hands to the speaker.
    bool curve_sound_requested = false;
    std::string save_notice; // also what the title says when there is no curve
    // What the title says while a key script is replayed, for the main thread.
    ReplayMark replay_mark = ReplayMark::Off;
    bool replay_mark_new = false;
    std::atomic<bool> wake_pending{false};
    Uint32 wake_event = 0; // the SDL event type that wakes the main thread
    Speaker speaker;
};

// Wakes the main thread's event loop (at most one wake-up is pending).
void WakeMainThread(WindowBridge& bridge);

// The Host of the program thread. After a runtime error its Finish keeps the
// final screen until a key or the window's close; closing the window ends the
// program at its next host call (RunAborted, kWindowClosedStatus). A PDF asked
// for is written at the next Present, or at once while the program waits.
std::unique_ptr<Host> MakeWindowHost(WindowBridge& bridge);

} // namespace platform
