// The window host (SDL2): the window on the main thread. It shows the latest
// picture at 4:3 with nearest-neighbour scaling, blinks the text cursor, turns
// SDL events into PC keys (windowkeys.h) and keeps the speaker's device
// (speaker.h); the program runs on a thread of its own and reaches all this
// through the bridge (windowbridge.h). Closing the window ends the program at
// its next host call, or the whole process after a grace time if it is
// computing and makes none. PrtSc saves the screen as a PNG, Shift+PrtSc as a
// PDF (windowsave.h).
#include "platform/hosts/hosts.h"

#include "platform/console/textrender.h"
#include "platform/hosts/colourtable.h"
#include "platform/hosts/ownedpicture.h"
#include "platform/hosts/windowbridge.h"
#include "platform/hosts/windowkeys.h"
#include "platform/hosts/windowsave.h"

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kCloseGrace = std::chrono::milliseconds(1500);
constexpr int kBlinkMs = 266; // cursor on and off times

// The main thread's side: the window, its surface and the event loop. Pictures
// are scaled onto the window surface by a nearest-neighbour blit; a blink of
// the cursor updates only the cursor's rectangle, so an idle window costs
// next to nothing (no GPU or GL renderer is needed).
class Window {
public:
    explicit Window(WindowBridge& bridge) : bridge_(bridge) {}
    ~Window() {
        if (frame_surface_ != nullptr)
            SDL_FreeSurface(frame_surface_);
        if (window_ != nullptr)
            SDL_DestroyWindow(window_);
    }

    bool Open(std::string& error) {
        // The window surface as plain shared memory, without a GL renderer behind it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        int scale = 2;
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0)
            while (scale > 1 && (640 * scale > desktop.w * 9 / 10 || 480 * scale > desktop.h * 9 / 10))
                --scale;
        window_ = SDL_CreateWindow(program_invocation_short_name, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   640 * scale, 480 * scale, SDL_WINDOW_RESIZABLE);
        if (window_ == nullptr) {
            error = SDL_GetError();
            return false;
        }
        SDL_StartTextInput();
        return true;
    }

    // Runs until the program thread is done.
    void Loop() {
        std::optional<Clock::time_point> close_deadline;
        bool need_compose = true;
        for (;;) {
            const int timeout = EarlierTimeout(Timeout(close_deadline), notice_.Tick(window_));
            SDL_Event event;
            bool have = SDL_WaitEventTimeout(&event, timeout) != 0;
            while (have) {
                need_compose |= Handle(event, close_deadline);
                have = SDL_PollEvent(&event) != 0;
            }
            {
                std::lock_guard lock(bridge_.mutex);
                if (bridge_.program_done)
                    return;
                ShowSaveNotice();
                if (bridge_.frame_new) {
                    frame_.Update(bridge_.frame.View());
                    bridge_.frame.ClearChangedRows();
                    bridge_.frame_new = false;
                    shown_ = frame_.View();
                    frame_stale_ = true;
                    need_compose = true;
                }
            }
            if (close_deadline && Clock::now() >= *close_deadline)
                _exit(kWindowClosedStatus); // the program computes and never asks the host
            const bool blink_on = CursorShown() && BlinkOn();
            if (need_compose) {
                Compose(blink_on);
                need_compose = false;
            } else if (blink_on != cursor_drawn_) {
                Blink(blink_on);
            }
            bridge_.speaker.PauseWhenSilent();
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

    int Timeout(const std::optional<Clock::time_point>& close_deadline) const {
        int timeout = -1;
        if (CursorShown()) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
            timeout = static_cast<int>(kBlinkMs - ms % kBlinkMs) + 1;
        }
        if (bridge_.speaker.playing())
            timeout = timeout < 0 ? 100 : std::min(timeout, 100);
        if (close_deadline) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*close_deadline - Clock::now()).count();
            const int grace = static_cast<int>(std::max<long long>(left, 0)) + 1;
            timeout = timeout < 0 ? grace : std::min(timeout, grace);
        }
        return timeout;
    }

    void PushKey(Key key) {
        {
            std::lock_guard lock(bridge_.mutex);
            bridge_.keys.push_back(key);
        }
        bridge_.changed.notify_all();
    }

    // Gives whether the window must be composed again.
    bool Handle(const SDL_Event& event, std::optional<Clock::time_point>& close_deadline) {
        if (event.type == bridge_.wake_event) {
            bridge_.wake_pending = false;
            return false;
        }
        switch (event.type) {
        case SDL_QUIT:
            {
                std::lock_guard lock(bridge_.mutex);
                bridge_.closed = true;
            }
            bridge_.changed.notify_all();
            if (!close_deadline)
                close_deadline = Clock::now() + kCloseGrace;
            return false;
        case SDL_WINDOWEVENT:
            return event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                   event.window.event == SDL_WINDOWEVENT_RESIZED || event.window.event == SDL_WINDOWEVENT_SHOWN;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_PRINTSCREEN) {
                SaveScreen((event.key.keysym.mod & KMOD_SHIFT) != 0);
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
        default:
            return false;
        }
    }

    // PrtSc: a PNG of what the window shows, at once. Shift+PrtSc: a PDF,
    // which the program's thread writes (windowsave.h).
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

    // What the program's thread says about the PDF it wrote. Callers hold the mutex.
    void ShowSaveNotice() {
        if (bridge_.save_notice.empty())
            return;
        notice_.Show(window_, bridge_.save_notice);
        bridge_.save_notice.clear();
    }

    // The frame's pixels in colour, at the picture's resolution.
    bool ConvertFrame() {
        if (frame_surface_ == nullptr || frame_surface_->w != shown_.width || frame_surface_->h != shown_.height) {
            if (frame_surface_ != nullptr)
                SDL_FreeSurface(frame_surface_);
            frame_surface_ = SDL_CreateRGBSurfaceWithFormat(0, shown_.width, shown_.height, 32, SDL_PIXELFORMAT_ARGB8888);
            if (frame_surface_ == nullptr)
                return false;
        }
        const ColourTable colours = MakeColourTable(shown_);
        std::array<Uint32, 256> argb;
        for (int v = 0; v < 256; ++v) {
            const Rgb c = colours[v];
            argb[v] = 0xFF000000u | (Uint32(c.r) << 16) | (Uint32(c.g) << 8) | c.b;
        }
        for (int y = 0; y < shown_.height; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(frame_surface_->pixels) +
                                                  static_cast<ptrdiff_t>(y) * frame_surface_->pitch);
            const uint8_t* src = shown_.pixels + static_cast<size_t>(y) * shown_.width;
            for (int x = 0; x < shown_.width; ++x)
                row[x] = argb[src[x]];
        }
        frame_.ClearChangedRows();
        frame_stale_ = false;
        return true;
    }

    // Draws the whole window: the picture in the largest centred 4:3 rectangle.
    void Compose(bool blink_on) {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr || shown_.pixels == nullptr)
            return;
        if (frame_stale_ && !ConvertFrame())
            return;
        dest_ = SDL_Rect{0, 0, surface->w, surface->w * 3 / 4};
        if (dest_.h > surface->h) {
            dest_.h = surface->h;
            dest_.w = surface->h * 4 / 3;
        }
        dest_.x = (surface->w - dest_.w) / 2;
        dest_.y = (surface->h - dest_.h) / 2;
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_Rect dest = dest_;
        SDL_BlitScaled(frame_surface_, nullptr, surface, &dest);
        cursor_drawn_ = false;
        if (blink_on)
            DrawCursor(surface);
        SDL_UpdateWindowSurface(window_);
    }

    // Shows or hides the cursor by updating its rectangle only.
    void Blink(bool on) {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr)
            return;
        if (on)
            DrawCursor(surface);
        else
            RestoreUnderCursor(surface);
        SDL_Rect rect = cursor_rect_;
        SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
    }

    // The cursor: an underline in the two bottom pixel rows of its cell. The
    // pixels under it are kept, to be put back when it blinks off.
    void DrawCursor(SDL_Surface* surface) {
        const int x0 = dest_.x + (shown_.cursor_column - 1) * kCellWidth * dest_.w / shown_.width;
        const int x1 = dest_.x + shown_.cursor_column * kCellWidth * dest_.w / shown_.width;
        const int y0 = dest_.y + ((shown_.cursor_row - 1) * kCellHeight + 14) * dest_.h / shown_.height;
        const int y1 = dest_.y + shown_.cursor_row * kCellHeight * dest_.h / shown_.height;
        cursor_rect_ = SDL_Rect{x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1)};
        SDL_Rect clipped;
        const SDL_Rect whole{0, 0, surface->w, surface->h};
        if (!SDL_IntersectRect(&cursor_rect_, &whole, &clipped))
            return;
        cursor_rect_ = clipped;
        const int bpp = surface->format->BytesPerPixel;
        under_cursor_.resize(static_cast<size_t>(cursor_rect_.w) * cursor_rect_.h * bpp);
        SDL_LockSurface(surface);
        for (int y = 0; y < cursor_rect_.h; ++y)
            std::memcpy(under_cursor_.data() + static_cast<size_t>(y) * cursor_rect_.w * bpp,
                        static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(cursor_rect_.y + y) * surface->pitch +
                            cursor_rect_.x * bpp,
                        static_cast<size_t>(cursor_rect_.w) * bpp);
        SDL_UnlockSurface(surface);
        const Rgb c = CursorColour(shown_);
        SDL_Rect rect = cursor_rect_;
        SDL_FillRect(surface, &rect, SDL_MapRGB(surface->format, c.r, c.g, c.b));
        cursor_drawn_ = true;
    }

    void RestoreUnderCursor(SDL_Surface* surface) {
        if (!cursor_drawn_)
            return;
        const int bpp = surface->format->BytesPerPixel;
        SDL_LockSurface(surface);
        for (int y = 0; y < cursor_rect_.h; ++y)
            std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(cursor_rect_.y + y) * surface->pitch +
                            cursor_rect_.x * bpp,
                        under_cursor_.data() + static_cast<size_t>(y) * cursor_rect_.w * bpp,
                        static_cast<size_t>(cursor_rect_.w) * bpp);
        SDL_UnlockSurface(surface);
        cursor_drawn_ = false;
    }

    WindowBridge& bridge_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* frame_surface_ = nullptr;
    OwnedPicture frame_; // the picture shown, its rows changed since the last conversion
    Picture shown_;      // frame_.View()
    bool frame_stale_ = true;
    SDL_Rect dest_{};
    SDL_Rect cursor_rect_{};
    std::vector<uint8_t> under_cursor_;
    bool cursor_drawn_ = false;
    TitleNotice notice_; // where the last saved screen went
};

bool RealVideoDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr)
        return false;
    const std::string name(driver);
    return name != "offscreen" && name != "dummy" && name != "evdev";
}

} // namespace

bool WindowHostBuilt() { return true; }

bool WindowDisplayAvailable(const Settings& settings) {
    if (!settings.display_named)
        return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    const bool real = RealVideoDriver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

// Where a window cannot open, the pupil's way on: the program on the terminal.
constexpr const char* kWindowHint = "; MATHDEMO_HOST=terminal zeigt das Programm im Terminal";

int RunInWindow(const Settings&, const RunWithHost& program, std::string& error) {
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
        Window window(bridge);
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
