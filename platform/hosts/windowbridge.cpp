// The window host's program-thread side: pictures into the bridge, keys out.
#include "platform/hosts/windowbridge.h"

#include "platform/access/curvesound.h"
#include "platform/hosts/windowsave.h"

#include <chrono>
#include <cstdio>
#include <optional>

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
    // The display list is the machine's: it is read here only, on this
    // thread, until the next Present (host.h).
    void Present(const Picture& picture) override {
        {
            std::lock_guard lock(bridge_.mutex);
            bridge_.frame.Update(picture);
            bridge_.frame_new = true;
        }
        list_ = picture.display_list;
        figure_ = picture.figure;
        WakeMainThread(bridge_);
        std::unique_lock lock(bridge_.mutex);
        ServeRequests(lock);
    }

    Key WaitKey() override {
        std::unique_lock lock(bridge_.mutex);
        WaitServingSaves(lock, [&] { return bridge_.closed || !bridge_.keys.empty(); });
        ThrowIfClosed();
        return bridge_.keys.Pop();
    }

    bool WaitForKey(int ms) override {
        std::unique_lock lock(bridge_.mutex);
        const auto done = [&] { return bridge_.closed || !bridge_.keys.empty(); };
        if (ms < 0)
            WaitServingSaves(lock, done);
        else if (!done())
            WaitServingSaves(lock, done, std::chrono::milliseconds(ms));
        ThrowIfClosed();
        return !bridge_.keys.empty();
    }

    void ShowReplay(ReplayMark mark) override {
        {
            std::lock_guard lock(bridge_.mutex);
            bridge_.replay_mark = mark;
            bridge_.replay_mark_new = true;
        }
        WakeMainThread(bridge_);
    }

    bool KeyAvailable() override {
        std::unique_lock lock(bridge_.mutex);
        if (bridge_.keys.empty())
            WaitServingSaves(
                lock, [&] { return bridge_.closed || !bridge_.keys.empty(); }, std::chrono::milliseconds(10));
        ThrowIfClosed();
        return !bridge_.keys.empty();
    }

    void Delay(int ms) override {
        std::unique_lock lock(bridge_.mutex);
        WaitServingSaves(
            lock, [&] { return bridge_.closed; }, std::chrono::milliseconds(ms));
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
            bridge_.keys.Clear();
            WaitServingSaves(lock, [&] { return bridge_.closed || !bridge_.keys.empty(); });
        }
        return end.exit_code;
    }

private:
    // Writes the PDF the main thread asked for, of the screen of the last
    // picture; `lock` holds the mutex before and after, not while writing.
    void SavePdfIfAsked(std::unique_lock<std::mutex>& lock) {
        if (!bridge_.pdf_requested)
            return;
        bridge_.pdf_requested = false;
        // Only this thread changes the frame, so its cells stay while the mutex is open.
        const Picture shown = bridge_.frame.View();
        lock.unlock();
        std::string notice = SaveScreenPdf(shown, list_, bridge_.paper);
        lock.lock();
        bridge_.save_notice = std::move(notice);
        WakeMainThread(bridge_);
    }

    // Callers hold the mutex.
    bool Requested() const { return bridge_.pdf_requested || bridge_.curve_sound_requested; }

    void ServeRequests(std::unique_lock<std::mutex>& lock) {
        SavePdfIfAsked(lock);
        PlayCurveIfAsked(lock);
    }

    // Makes the sound of the last picture's curves and plays it.
    void PlayCurveIfAsked(std::unique_lock<std::mutex>& lock) {
        if (!bridge_.curve_sound_requested)
            return;
        bridge_.curve_sound_requested = false;
        Picture shown = bridge_.frame.View();
        shown.display_list = list_;
        shown.figure = figure_;
        lock.unlock();
        CurveSoundShape shape;
        shape.sample_rate = Speaker::kClipRate;
        std::vector<int16_t> sound = CurveSoundOf(shown, shape);
        const bool heard = !sound.empty();
        ServeSpeaker(bridge_.speaker.PlayClip(std::move(sound)));
        lock.lock();
        if (!heard) {
            bridge_.save_notice = kNoCurveToHear;
            WakeMainThread(bridge_);
        }
    }

    // Waits on `changed` until `done` (or `timeout`, if given, has passed),
    // writing a PDF asked for meanwhile. Callers hold the mutex.
    template <class Done>
    void WaitServingSaves(std::unique_lock<std::mutex>& lock, Done done,
                          std::optional<std::chrono::milliseconds> timeout = std::nullopt) {
        const auto deadline = std::chrono::steady_clock::now() + timeout.value_or(std::chrono::milliseconds(0));
        for (;;) {
            auto woken = [&] { return done() || Requested(); };
            if (timeout)
                bridge_.changed.wait_until(lock, deadline, woken);
            else
                bridge_.changed.wait(lock, woken);
            if (!Requested())
                return;
            ServeRequests(lock);
            if (done() || (timeout && std::chrono::steady_clock::now() >= deadline))
                return;
        }
    }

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
    const DisplayList* list_ = nullptr; // of the last picture
    const Figure* figure_ = nullptr;    // of the last picture
};

} // namespace

std::unique_ptr<Host> MakeWindowHost(WindowBridge& bridge) { return std::make_unique<WindowHost>(bridge); }

} // namespace platform
