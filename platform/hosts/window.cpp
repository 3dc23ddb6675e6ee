// The window host (SDL2). The program runs on a thread of its own and talks to
// the window through this host; the window lives on the main thread, which
// shows the latest picture at 4:3 with nearest-neighbour scaling, blinks the
// text cursor, turns SDL keys into PC key codes and plays the speaker as a
// square wave. Waiting costs no CPU: the program thread sleeps on a condition
// variable, the main thread in SDL_WaitEventTimeout. Closing the window ends
// the program at its next host call, or the whole process after a grace time
// if it is computing and makes none. PrtSc saves the screen as a PNG.
#include "platform/hosts/hosts.h"

#include "platform/console/cp437.h"
#include "platform/keycodes.h"
#include "platform/graphics/palette.h"
#include "platform/hosts/pngwrite.h"
#include "platform/console/textrender.h"
#include "platform/console/textscreen.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClosedStatus = 130;            // the user closed the window
constexpr auto kCloseGrace = std::chrono::milliseconds(1500);
constexpr int kBlinkMs = 266;                 // cursor on and off times
constexpr int kSampleRate = 44100;
constexpr int kBellHz = 896;
constexpr int kBellMs = 250;
constexpr int16_t kAmplitude = 3000;

// The square-wave speaker. Without an audio device every call does nothing.
class Speaker {
public:
    // Audio libraries complain on stderr where there is no sound card; a
    // missing device is normal here, so their messages are dropped while opening.
    void Open() {
        std::fflush(stderr);
        const int saved_stderr = dup(STDERR_FILENO);
        const int null_fd = open("/dev/null", O_WRONLY);
        if (saved_stderr >= 0 && null_fd >= 0)
            dup2(null_fd, STDERR_FILENO);
        OpenDevice();
        if (saved_stderr >= 0 && null_fd >= 0)
            dup2(saved_stderr, STDERR_FILENO);
        if (null_fd >= 0)
            close(null_fd);
        if (saved_stderr >= 0)
            close(saved_stderr);
    }
    void OpenDevice() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return;
        SDL_AudioSpec want{};
        want.freq = kSampleRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 1024;
        want.callback = &Speaker::Callback;
        want.userdata = this;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have_, 0);
    }
    void Close() {
        if (device_ != 0)
            SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    void Tone(int hz) {
        hz_ = hz > 0 ? hz : 0;
        if (hz_ > 0)
            Start();
    }
    void Bell() {
        bell_samples_ = kSampleRate * kBellMs / 1000;
        Start();
    }
    // Pauses the device once it only plays silence, so that it costs nothing.
    void PauseWhenSilent() {
        if (device_ != 0 && playing_ && hz_ == 0 && bell_samples_ <= 0) {
            SDL_PauseAudioDevice(device_, 1);
            playing_ = false;
        }
    }
    bool playing() const { return playing_; }

private:
    void Start() {
        if (device_ != 0 && !playing_) {
            playing_ = true;
            SDL_PauseAudioDevice(device_, 0);
        }
    }
    static void Callback(void* self, Uint8* stream, int length) {
        static_cast<Speaker*>(self)->Fill(reinterpret_cast<int16_t*>(stream), length / 2);
    }
    void Fill(int16_t* out, int count) {
        const int rate = have_.freq > 0 ? have_.freq : kSampleRate;
        for (int i = 0; i < count; ++i) {
            int hz = hz_;
            if (bell_samples_ > 0) {
                hz = kBellHz;
                --bell_samples_;
            }
            if (hz == 0) {
                out[i] = 0;
                continue;
            }
            phase_ += static_cast<uint32_t>((static_cast<uint64_t>(hz) << 32) / static_cast<uint64_t>(rate));
            out[i] = (phase_ & 0x80000000u) ? kAmplitude : static_cast<int16_t>(-kAmplitude);
        }
    }

    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec have_{};
    std::atomic<int> hz_{0};
    std::atomic<int> bell_samples_{0};
    std::atomic<bool> playing_{false};
    uint32_t phase_ = 0;
};

// The picture as the main thread shows it.
struct Frame {
    bool text_mode = true;
    int width = 0;
    int height = 0;
    bool monochrome = false;
    std::array<uint8_t, 16> palette{};
    std::vector<uint8_t> pixels;
    int cursor_column = 1;
    int cursor_row = 1;
    bool cursor_visible = false;
    uint8_t cursor_colour = 7;
};

// State shared by the program thread and the main thread.
struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Key> keys;
    bool closed = false;
    bool program_done = false;
    Frame frame;
    bool frame_new = false;
    std::atomic<bool> wake_pending{false};
    Uint32 wake_event = 0;
    Speaker speaker;
};

void WakeMainThread(Shared& shared) {
    if (shared.wake_pending.exchange(true))
        return;
    SDL_Event event{};
    event.type = shared.wake_event;
    SDL_PushEvent(&event);
}

class WindowHost final : public Host {
public:
    explicit WindowHost(Shared& shared) : shared_(shared) {}

    bool HasGraphics() const override { return true; }

    void Present(const Picture& picture) override {
        if (picture.pixels == nullptr)
            return;
        {
            std::lock_guard lock(shared_.mutex);
            Frame& f = shared_.frame;
            if (SameAsFrame(picture, f))
                return; // programs that poll KeyPressed present the same picture again and again
            f.text_mode = picture.text_mode;
            f.width = picture.width;
            f.height = picture.height;
            f.monochrome = picture.monochrome;
            f.palette = picture.palette;
            f.pixels.assign(picture.pixels, picture.pixels + static_cast<size_t>(picture.width) * picture.height);
            f.cursor_column = picture.cursor_column;
            f.cursor_row = picture.cursor_row;
            f.cursor_visible = picture.text_mode && picture.cursor_visible;
            if (picture.text != nullptr)
                f.cursor_colour = picture.text->At(picture.cursor_column, picture.cursor_row).attr & 0x0F;
            shared_.frame_new = true;
        }
        WakeMainThread(shared_);
    }

    Key WaitKey() override {
        std::unique_lock lock(shared_.mutex);
        shared_.changed.wait(lock, [&] { return shared_.closed || !shared_.keys.empty(); });
        ThrowIfClosed();
        const Key key = shared_.keys.front();
        shared_.keys.pop_front();
        return key;
    }

    bool KeyAvailable() override {
        std::unique_lock lock(shared_.mutex);
        if (shared_.keys.empty())
            shared_.changed.wait_for(lock, std::chrono::milliseconds(10),
                                     [&] { return shared_.closed || !shared_.keys.empty(); });
        ThrowIfClosed();
        return !shared_.keys.empty();
    }

    void Delay(int ms) override {
        std::unique_lock lock(shared_.mutex);
        shared_.changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return shared_.closed; });
        ThrowIfClosed();
    }

    void Sound(int hz) override { shared_.speaker.Tone(hz); }
    void NoSound() override { shared_.speaker.Tone(0); }
    void Bell() override { shared_.speaker.Bell(); }

    void StandardOutput(std::string_view bytes) override {
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        std::fflush(stdout);
    }

    // After a runtime error the final screen stays until a key or the window's close.
    int Finish(const Picture& last, const RunEnd& end) override {
        Present(last);
        shared_.speaker.Tone(0);
        if (end.runtime_error) {
            std::unique_lock lock(shared_.mutex);
            shared_.keys.clear();
            shared_.changed.wait(lock, [&] { return shared_.closed || !shared_.keys.empty(); });
        }
        return end.exit_code;
    }

private:
    static bool SameAsFrame(const Picture& picture, const Frame& f) {
        const size_t size = static_cast<size_t>(picture.width) * picture.height;
        return f.text_mode == picture.text_mode && f.width == picture.width && f.height == picture.height &&
               f.monochrome == picture.monochrome && f.palette == picture.palette &&
               f.cursor_column == picture.cursor_column && f.cursor_row == picture.cursor_row &&
               f.cursor_visible == (picture.text_mode && picture.cursor_visible) && f.pixels.size() == size &&
               std::memcmp(f.pixels.data(), picture.pixels, size) == 0;
    }

    // Callers hold the mutex.
    void ThrowIfClosed() {
        if (shared_.closed)
            throw RunAborted{kClosedStatus, ""};
    }
    Shared& shared_;
};

// The key an SDL key press gives, for the keys that do not arrive as text.
std::optional<Key> MapKey(const SDL_Keysym& sym) {
    const bool alt = (sym.mod & KMOD_LALT) != 0;
    const bool ctrl = (sym.mod & KMOD_CTRL) != 0;
    const SDL_Keycode k = sym.sym;
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return FunctionKey(static_cast<int>(k - SDLK_F1) + 1);
    switch (k) {
    case SDLK_UP: return Key::Extended(scan::kUp);
    case SDLK_DOWN: return Key::Extended(scan::kDown);
    case SDLK_LEFT: return Key::Extended(scan::kLeft);
    case SDLK_RIGHT: return Key::Extended(scan::kRight);
    case SDLK_HOME: return Key::Extended(scan::kHome);
    case SDLK_END: return Key::Extended(scan::kEnd);
    case SDLK_PAGEUP: return Key::Extended(scan::kPgUp);
    case SDLK_PAGEDOWN: return Key::Extended(scan::kPgDn);
    case SDLK_INSERT: return Key::Extended(scan::kIns);
    case SDLK_DELETE: return Key::Extended(scan::kDel);
    case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Char(kEnter);
    case SDLK_ESCAPE: return Key::Char(kEsc);
    case SDLK_BACKSPACE: return Key::Char(kBackspace);
    case SDLK_TAB: return Key::Char(kTab);
    default: break;
    }
    if (k >= SDLK_a && k <= SDLK_z) {
        if (alt)
            return Key::Extended(*AltLetterScanCode(static_cast<char>(k)));
        if (ctrl)
            return Key::Char(static_cast<uint8_t>(k - SDLK_a + 1));
    }
    return std::nullopt;
}

std::string ScreenshotName() {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    const std::string base = std::string(program_invocation_short_name) + "-" + stamp;
    std::string name = base + ".png";
    for (int n = 2; access(name.c_str(), F_OK) == 0; ++n)
        name = base + "-" + std::to_string(n) + ".png";
    return name;
}

// The main thread's side: the window, its surface and the event loop. Pictures
// are scaled onto the window surface by a nearest-neighbour blit; a blink of
// the cursor updates only the cursor's rectangle, so an idle window costs
// next to nothing (no GPU or GL renderer is needed).
class Window {
public:
    explicit Window(Shared& shared) : shared_(shared) {}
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
            const int timeout = Timeout(close_deadline);
            SDL_Event event;
            bool have = SDL_WaitEventTimeout(&event, timeout) != 0;
            while (have) {
                need_compose |= Handle(event, close_deadline);
                have = SDL_PollEvent(&event) != 0;
            }
            {
                std::lock_guard lock(shared_.mutex);
                if (shared_.program_done)
                    return;
                if (shared_.frame_new) {
                    frame_ = shared_.frame;
                    shared_.frame_new = false;
                    frame_stale_ = true;
                    need_compose = true;
                }
            }
            if (close_deadline && Clock::now() >= *close_deadline)
                _exit(kClosedStatus); // the program computes and never asks the host
            const bool blink_on = frame_.cursor_visible && BlinkOn();
            if (need_compose) {
                Compose(blink_on);
                need_compose = false;
            } else if (blink_on != cursor_drawn_) {
                Blink(blink_on);
            }
            shared_.speaker.PauseWhenSilent();
        }
    }

private:
    static bool BlinkOn() {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
        return (ms / kBlinkMs) % 2 == 0;
    }

    int Timeout(const std::optional<Clock::time_point>& close_deadline) const {
        int timeout = -1;
        if (frame_.cursor_visible) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
            timeout = static_cast<int>(kBlinkMs - ms % kBlinkMs) + 1;
        }
        if (shared_.speaker.playing())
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
            std::lock_guard lock(shared_.mutex);
            shared_.keys.push_back(key);
        }
        shared_.changed.notify_all();
    }

    // Gives whether the window must be composed again.
    bool Handle(const SDL_Event& event, std::optional<Clock::time_point>& close_deadline) {
        if (event.type == shared_.wake_event) {
            shared_.wake_pending = false;
            return false;
        }
        switch (event.type) {
        case SDL_QUIT:
            {
                std::lock_guard lock(shared_.mutex);
                shared_.closed = true;
            }
            shared_.changed.notify_all();
            if (!close_deadline)
                close_deadline = Clock::now() + kCloseGrace;
            return false;
        case SDL_WINDOWEVENT:
            return event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                   event.window.event == SDL_WINDOWEVENT_RESIZED || event.window.event == SDL_WINDOWEVENT_SHOWN;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_PRINTSCREEN) {
                SaveScreenshot();
                return false;
            }
            if (const auto key = MapKey(event.key.keysym))
                PushKey(*key);
            return false;
        case SDL_TEXTINPUT: {
            if (SDL_GetModState() & KMOD_LALT)
                return false; // Alt+letter came as a key press
            std::string_view text(event.text.text);
            while (!text.empty()) {
                const auto ch = DecodeUtf8(text);
                if (!ch || ch->length == 0)
                    break;
                if (const auto code = CodePointToCp437(ch->cp); code && *code >= ' ')
                    PushKey(Key::Char(*code));
                text.remove_prefix(ch->length);
            }
            return false;
        }
        default:
            return false;
        }
    }

    void SaveScreenshot() {
        if (frame_.pixels.empty())
            return;
        Picture picture;
        picture.text_mode = frame_.text_mode;
        picture.width = frame_.width;
        picture.height = frame_.height;
        picture.monochrome = frame_.monochrome;
        picture.palette = frame_.palette;
        picture.pixels = frame_.pixels.data();
        const std::string name = ScreenshotName();
        std::string error;
        if (WritePicturePng(name, picture, error))
            std::fprintf(stderr, "screen saved as %s\n", name.c_str());
        else
            std::fprintf(stderr, "cannot save %s: %s\n", name.c_str(), error.c_str());
    }

    // The frame's pixels in colour, at the picture's resolution.
    bool ConvertFrame() {
        if (frame_surface_ == nullptr || frame_surface_->w != frame_.width || frame_surface_->h != frame_.height) {
            if (frame_surface_ != nullptr)
                SDL_FreeSurface(frame_surface_);
            frame_surface_ = SDL_CreateRGBSurfaceWithFormat(0, frame_.width, frame_.height, 32, SDL_PIXELFORMAT_ARGB8888);
            if (frame_surface_ == nullptr)
                return false;
        }
        Picture picture;
        picture.monochrome = frame_.monochrome;
        picture.palette = frame_.palette;
        std::array<Uint32, 256> argb;
        for (int v = 0; v < 256; ++v) {
            const Rgb c = PixelColour(picture, static_cast<uint8_t>(v));
            argb[v] = 0xFF000000u | (Uint32(c.r) << 16) | (Uint32(c.g) << 8) | c.b;
        }
        for (int y = 0; y < frame_.height; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(frame_surface_->pixels) +
                                                  static_cast<ptrdiff_t>(y) * frame_surface_->pitch);
            const uint8_t* src = frame_.pixels.data() + static_cast<size_t>(y) * frame_.width;
            for (int x = 0; x < frame_.width; ++x)
                row[x] = argb[src[x]];
        }
        frame_stale_ = false;
        return true;
    }

    // Draws the whole window: the picture in the largest centred 4:3 rectangle.
    void Compose(bool blink_on) {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr || frame_.pixels.empty())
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
        const int x0 = dest_.x + (frame_.cursor_column - 1) * kCellWidth * dest_.w / frame_.width;
        const int x1 = dest_.x + frame_.cursor_column * kCellWidth * dest_.w / frame_.width;
        const int y0 = dest_.y + ((frame_.cursor_row - 1) * kCellHeight + 14) * dest_.h / frame_.height;
        const int y1 = dest_.y + frame_.cursor_row * kCellHeight * dest_.h / frame_.height;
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
        const Rgb c = kStandardPalette[frame_.cursor_colour & 15];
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

    Shared& shared_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* frame_surface_ = nullptr;
    Frame frame_;
    bool frame_stale_ = true;
    SDL_Rect dest_{};
    SDL_Rect cursor_rect_{};
    std::vector<uint8_t> under_cursor_;
    bool cursor_drawn_ = false;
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
        Shared shared;
        shared.wake_event = SDL_RegisterEvents(1);
        Window window(shared);
        if (!window.Open(error)) {
            error = "Kein Fenster: " + error + kWindowHint;
            SDL_Quit();
            return kHostCannotStart;
        }
        shared.speaker.Open();
        std::thread program_thread([&] {
            status = program(std::make_unique<WindowHost>(shared));
            {
                std::lock_guard lock(shared.mutex);
                shared.program_done = true;
            }
            shared.wake_pending = false;
            WakeMainThread(shared);
        });
        window.Loop();
        program_thread.join();
        shared.speaker.Close();
    }
    SDL_Quit();
    return status;
}

} // namespace platform
