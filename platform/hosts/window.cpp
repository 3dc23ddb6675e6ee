// The window host (SDL2): the window on the main thread. It opens at the
// largest whole multiple of 640x480 that fits the desktop, shows the latest
// picture at 4:3 (sharp or nearest scaling, windowpaint.h) at most once a
// frame of the display, blinks the text cursor, turns SDL events into PC keys
// (windowkeys.h), keeps F11 and Alt+Enter for full screen, and keeps the
// speaker's device (speaker.h); typed keys wait in the PC's bounded buffer,
// and the title names a replay while one runs; the program runs on a thread of its own and
// reaches all this through the bridge (windowbridge.h). Closing the window
// ends the program at its next host call, or the whole process after a grace
// time if it is computing and makes none. PrtSc saves the screen as a PNG,
// Shift+PrtSc as a PDF (windowsave.h). Alt+K plays the curves of a plot as
// sound (platform/access/curvesound.h) through the speaker. Built into the window module
// (windowmodule.h).
#include "platform/hosts/windowmodule.h"

#include "platform/hosts/colourtable.h"
#include "platform/hosts/ownedpicture.h"
#include "platform/hosts/sharpscale.h"
#include "platform/hosts/windowbridge.h"
#include "platform/hosts/windowkeys.h"
#include "platform/hosts/windowpaint.h"
#include "platform/hosts/windowsave.h"
#include "platform/hosts/windowxerrors.h"

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kCloseGrace = std::chrono::milliseconds(1500);
constexpr int kBlinkMs = 266; // cursor on and off times

// What the title says after the program's name while a replay runs.
std::string ReplayTitleMark(ReplayMark mark) {
    switch (mark) {
    case ReplayMark::Off: return "";
    case ReplayMark::Playing: return "▶ Wiedergabe (F12: zur nächsten Taste, andere Taste: übernehmen)";
    case ReplayMark::Stepping:
        return "▶ Wiedergabe Schritt für Schritt (F12: nächster Schritt, andere Taste: übernehmen)";
    }
    return "";
}

// The main thread's side: the window, its painter and the event loop. A
// new picture, a blink of the cursor or a change of the window is drawn at
// the next frame of the display, never more often; drawing converts and
// shows only the rows that changed, so an idle window costs next to nothing.
class Window {
public:
    Window(WindowBridge& bridge, const Settings& settings) : bridge_(bridge), settings_(settings) {}
    ~Window() {
        painter_.reset();
        if (window_ != nullptr)
            SDL_DestroyWindow(window_);
    }

    bool Open(std::string& error) {
        // The window surface as plain shared memory, without a GL renderer behind it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // The largest whole multiple of 640x480 inside the desktop's usable area.
        int scale = 1;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
            scale = WindowScaleFor(usable.w, usable.h);
        // Hidden until the painter is chosen: a renderer can make SDL create
        // the window anew, which would show as a window that opens twice.
        window_ = SDL_CreateWindow(program_invocation_short_name, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   640 * scale, 480 * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
        if (window_ == nullptr) {
            error = SDL_GetError();
            return false;
        }
        painter_ = MakeWindowPainter(window_, settings_);
        SDL_ShowWindow(window_);
        SDL_DisplayMode mode;
        int hz = 60;
        if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
            hz = mode.refresh_rate;
        frame_time_ = std::chrono::microseconds(1000000 / hz);
        SDL_StartTextInput();
        return true;
    }

    // Runs until the program thread is done.
    void Loop() {
        std::optional<Clock::time_point> close_deadline;
        bool whole = true; // the window must be drawn anew
        bool pending = true;
        for (;;) {
            const int timeout = EarlierTimeout(Timeout(close_deadline, pending || whole), notice_.Tick(window_));
            SDL_Event event;
            bool have = SDL_WaitEventTimeout(&event, timeout) != 0;
            while (have) {
                if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET)
                    whole = true; // the textures' contents are lost
                else if (!HandleDisplayKey(event))
                    whole |= Handle(event, close_deadline);
                have = SDL_PollEvent(&event) != 0;
            }
            {
                std::lock_guard lock(bridge_.mutex);
                if (bridge_.program_done)
                    return;
                ShowSaveNotice();
                ShowReplayMark();
                if (bridge_.frame_new) {
                    frame_.Update(bridge_.frame.View());
                    bridge_.frame.ClearChangedRows();
                    bridge_.frame_new = false;
                    shown_ = frame_.View();
                    pending = true;
                }
            }
            if (close_deadline && Clock::now() >= *close_deadline)
                _exit(kWindowClosedStatus); // the program computes and never asks the host
            if (CurrentCursor() != painted_cursor_)
                pending = true;
            if ((pending || whole) && Clock::now() >= next_paint_) {
                Paint(whole);
                pending = whole = false;
            }
            speaker_wait_ms_ = bridge_.speaker.Service();
        }
    }

private:
    bool CursorShown() const {
        return shown_.pixels != nullptr && shown_.mode == VideoMode::Text && shown_.cursor_visible;
    }

    static bool BlinkOn() {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
        return (ms / kBlinkMs) % 2 == 0;
    }

    // The cursor as it is to be shown now.
    CursorMark CurrentCursor() const {
        CursorMark cursor;
        if (CursorShown() && BlinkOn()) {
            cursor.shown = true;
            cursor.column = shown_.cursor_column;
            cursor.row = shown_.cursor_row;
            cursor.colour = CursorColour(shown_);
        }
        return cursor;
    }

    void Paint(bool whole) {
        if (shown_.pixels == nullptr)
            return;
        painted_cursor_ = CurrentCursor();
        painter_->Paint(shown_, frame_.changed_rows(), painted_cursor_, whole);
        frame_.ClearChangedRows();
        next_paint_ = Clock::now() + frame_time_;
    }

    static int MillisecondsUntil(Clock::time_point when) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - Clock::now()).count();
        return static_cast<int>(std::max<long long>(left, 0)) + 1;
    }

    int Timeout(const std::optional<Clock::time_point>& close_deadline, bool paint_pending) const {
        int timeout = -1;
        auto sooner = [&](int ms) { timeout = timeout < 0 ? ms : std::min(timeout, ms); };
        if (CursorShown()) {
            const auto ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
            sooner(static_cast<int>(kBlinkMs - ms % kBlinkMs) + 1);
        }
        if (paint_pending)
            sooner(next_paint_ <= Clock::now() ? 0 : MillisecondsUntil(next_paint_));
        if (speaker_wait_ms_ >= 0)
            sooner(speaker_wait_ms_);
        if (close_deadline)
            sooner(MillisecondsUntil(*close_deadline));
        return timeout;
    }

    // F11 and Alt+Enter switch between the window and full screen; the
    // program never sees them. Gives whether `event` was one of them.
    bool HandleDisplayKey(const SDL_Event& event) {
        if (event.type != SDL_KEYDOWN || !IsFullScreenKey(WindowKey{event.key.keysym.sym, event.key.keysym.mod}))
            return false;
        if (event.key.repeat == 0) {
            const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        return true;
    }

    // A key typed while the buffer is full is lost, with the bell.
    void PushKey(Key key) {
        KeyBuffer::Pushed pushed;
        {
            std::lock_guard lock(bridge_.mutex);
            pushed = bridge_.keys.Push(key);
        }
        if (pushed == KeyBuffer::Pushed::LostRingTheBell)
            bridge_.speaker.Bell();
        bridge_.changed.notify_all();
    }

    // The title names a replay while it runs. Callers hold the mutex.
    void ShowReplayMark() {
        if (!bridge_.replay_mark_new)
            return;
        bridge_.replay_mark_new = false;
        notice_.SetMark(window_, ReplayTitleMark(bridge_.replay_mark));
    }

    // Gives whether the window must be composed again.
    bool Handle(const SDL_Event& event, std::optional<Clock::time_point>& close_deadline) {
        if (event.type == bridge_.wake_event) {
            bridge_.wake_pending = false;
            return false;
        }
        switch (event.type) {
        case SDL_QUIT: {
            std::lock_guard lock(bridge_.mutex);
            bridge_.closed = true;
        }
            bridge_.changed.notify_all();
            if (!close_deadline)
                close_deadline = Clock::now() + kCloseGrace;
            return false;
        case SDL_WINDOWEVENT:
            return event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                   event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                   event.window.event == SDL_WINDOWEVENT_RESIZED || event.window.event == SDL_WINDOWEVENT_SHOWN;
        case SDL_KEYDOWN:
            if (IsCurveSoundKey(WindowKey{event.key.keysym.sym, event.key.keysym.mod})) {
                if (event.key.repeat == 0)
                    RequestCurveSound();
                return false;
            }
            if (const SaveKey save = WindowSaveKey(WindowKey{event.key.keysym.sym, event.key.keysym.mod});
                save != SaveKey::None) {
                SaveScreen(save == SaveKey::Pdf);
                return false;
            }
            if (const auto key = MapWindowKey(WindowKey{event.key.keysym.sym, event.key.keysym.mod}))
                PushKey(*key);
            return false;
        case SDL_TEXTINPUT: {
            for (const Key key : MapWindowText(event.text.text, static_cast<uint16_t>(SDL_GetModState())))
                PushKey(key);
            return false;
        }
        default: return false;
        }
    }

    // PrtSc or Ctrl+S: a PNG of what the window shows, at once. Shift+PrtSc
    // or Ctrl+P: a PDF, which the program's thread writes (windowsave.h).
    void SaveScreen(bool as_pdf) {
        if (!as_pdf) {
            notice_.Show(window_, SaveScreenPng(shown_));
            return;
        }
        {
            std::lock_guard lock(bridge_.mutex);
            bridge_.pdf_requested = true;
        }
        bridge_.changed.notify_all();
    }

    // Alt+K: the program's thread makes the sound (it has the display list).
    void RequestCurveSound() {
        {
            std::lock_guard lock(bridge_.mutex);
            bridge_.curve_sound_requested = true;
        }
        bridge_.changed.notify_all();
    }

    // What the program's thread says about the PDF it wrote. Callers hold the mutex.
    void ShowSaveNotice() {
        if (bridge_.save_notice.empty())
            return;
        notice_.Show(window_, bridge_.save_notice);
        bridge_.save_notice.clear();
    }

    WindowBridge& bridge_;
    const Settings& settings_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<WindowPainter> painter_;
    OwnedPicture frame_; // the picture shown, its rows changed since the last paint
    Picture shown_;      // frame_.View()
    CursorMark painted_cursor_;
    std::chrono::microseconds frame_time_{16667};
    Clock::time_point next_paint_{};
    int speaker_wait_ms_ = -1; // until the speaker wants its next Service
    TitleNotice notice_;       // where the last saved screen went
};

bool RealVideoDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr)
        return false;
    const std::string name(driver);
    return name != "offscreen" && name != "dummy" && name != "evdev";
}

} // namespace

bool WindowDisplayReal(const Settings&) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    const bool real = RealVideoDriver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

// Where a window cannot open, the pupil's way on: the program on the terminal.
constexpr const char* kWindowHint = "; MATHDEMO_HOST=terminal zeigt das Programm im Terminal";

int RunWindowHost(const Settings& settings, const RunWithHost& program, std::string& error) {
    IgnoreLateWakeUpErrors();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("Kein Fenster: ") + SDL_GetError() + kWindowHint;
        return kHostCannotStart;
    }
    if (!RealVideoDriver()) {
        error = "Kein Fenster: keine Anzeige da (SDL-Videotreiber " + std::string(SDL_GetCurrentVideoDriver()) + ")" +
                kWindowHint;
        SDL_Quit();
        return kHostCannotStart;
    }
    int status = -1;
    {
        WindowBridge bridge;
        bridge.wake_event = SDL_RegisterEvents(1);
        bridge.paper = PaperChoice{settings.paper_palette.value_or(PaletteChoice::Print), settings.handout,
                                   program_invocation_short_name, settings.program_title};
        Window window(bridge, settings);
        if (!window.Open(error)) {
            error = "Kein Fenster: " + error + kWindowHint;
            SDL_Quit();
            return kHostCannotStart;
        }
        bridge.speaker.Open();
        std::thread program_thread([&] {
            status = program(MakeWindowHost(bridge));
            {
                std::lock_guard lock(bridge.mutex);
                bridge.program_done = true;
            }
            bridge.wake_pending = false;
            WakeMainThread(bridge);
        });
        window.Loop();
        program_thread.join();
        bridge.speaker.Close();
    }
    SDL_Quit();
    return status;
}

} // namespace platform
