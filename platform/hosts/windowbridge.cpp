// The window host's program-thread side: pictures into the bridge, keys out.
#include "platform/hosts/windowbridge.h"

#include <chrono>
#include <cstdio>

namespace platform {

void WakeMainThread(WindowBridge& bridge) {
    if (bridge.wake_pending.exchange(true))
        return;
    SDL_Event event{};
    event.type = bridge.wake_event;
    SDL_PushEvent(&event);
}

namespace {

class WindowHost final : public Host {
public:
    explicit WindowHost(WindowBridge& bridge) : bridge_(bridge) {}

    bool HasGraphics() const override { return true; }

    // The machine presents only pictures that show something new.
    void Present(const Picture& picture) override {
        {
            std::lock_guard lock(bridge_.mutex);
            bridge_.frame.Update(picture);
            bridge_.frame_new = true;
        }
        WakeMainThread(bridge_);
    }

    Key WaitKey() override {
        std::unique_lock lock(bridge_.mutex);
        bridge_.changed.wait(lock, [&] { return bridge_.closed || !bridge_.keys.empty(); });
        ThrowIfClosed();
        const Key key = bridge_.keys.front();
        bridge_.keys.pop_front();
        return key;
    }

    bool KeyAvailable() override {
        std::unique_lock lock(bridge_.mutex);
        if (bridge_.keys.empty())
            bridge_.changed.wait_for(lock, std::chrono::milliseconds(10),
                                     [&] { return bridge_.closed || !bridge_.keys.empty(); });
        ThrowIfClosed();
        return !bridge_.keys.empty();
    }

    void Delay(int ms) override {
        std::unique_lock lock(bridge_.mutex);
        bridge_.changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return bridge_.closed; });
        ThrowIfClosed();
    }

    // The main thread opens and pauses the audio device (Speaker::Service).
    void Sound(int hz) override { ServeSpeaker(bridge_.speaker.Tone(hz)); }
    void NoSound() override { ServeSpeaker(bridge_.speaker.Tone(0)); }
    void Bell() override { ServeSpeaker(bridge_.speaker.Bell()); }

    void StandardOutput(std::string_view bytes) override {
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        std::fflush(stdout);
    }

    int Finish(const Picture& last, const RunEnd& end) override {
        Present(last);
        bridge_.speaker.Tone(0);
        if (end.runtime_error) {
            std::unique_lock lock(bridge_.mutex);
            bridge_.keys.clear();
            bridge_.changed.wait(lock, [&] { return bridge_.closed || !bridge_.keys.empty(); });
        }
        return end.exit_code;
    }

private:
    void ServeSpeaker(bool needs_service) {
        if (needs_service)
            WakeMainThread(bridge_);
    }

    // Callers hold the mutex.
    void ThrowIfClosed() {
        if (bridge_.closed)
            throw RunAborted{kWindowClosedStatus, ""};
    }

    WindowBridge& bridge_;
};

} // namespace

std::unique_ptr<Host> MakeWindowHost(WindowBridge& bridge) { return std::make_unique<WindowHost>(bridge); }

} // namespace platform
