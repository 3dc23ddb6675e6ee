// The web host: the program runs as WebAssembly on its own page. The page's
// script (web/page.js) draws the pictures into a canvas, turns key presses into
// calls of mathdemo_key_event, plays the speaker through Web Audio and shows
// the end of the run. The program's waits (a key, a delay, a short sleep while
// it polls the keyboard) hand control back to the browser through Asyncify, so
// that the page keeps running while the program waits.
#include "platform/hosts/hosts.h"

#include "platform/hosts/webkeys.h"
#include "platform/palette.h"
#include "platform/program.h"
#include "platform/settings.h"
#include "platform/textscreen.h"

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

// The page's side (web/library.js).
extern "C" {
void mathdemo_present(const uint8_t* rgba, int width, int height, int text_mode, int cursor_column, int cursor_row,
                      int cursor_visible, uint32_t cursor_rgb);
void mathdemo_wait_for_key();
void mathdemo_sound(int hz);
void mathdemo_bell();
void mathdemo_output(const char* bytes, int length);
void mathdemo_finish(int exit_code, int runtime_error, const char* message);
int mathdemo_setting(const char* name, char* value, int size);
double mathdemo_now();
}

namespace platform {
namespace {

constexpr int kPollSleepMs = 10;     // KeyAvailable without a key: let the page run this long
constexpr double kYieldEveryMs = 50; // a program that draws without waiting still lets the page paint

// Keys typed on the page and not yet read, and whether a program is there to read them.
struct KeyQueue {
    std::deque<Key> keys;
    bool open = false;    // between the start of the program and its end
    bool waiting = false; // the program waits for a key and has none
};
KeyQueue& Queue() {
    static KeyQueue queue;
    return queue;
}

uint32_t Rgba(Rgb c) { return 0xFF000000u | (uint32_t(c.b) << 16) | (uint32_t(c.g) << 8) | c.r; }

class WebHost final : public Host {
public:
    WebHost() { Queue() = KeyQueue{{}, true, false}; }

    bool HasGraphics() const override { return true; }

    void Present(const Picture& picture) override {
        if (picture.pixels == nullptr)
            return;
        std::array<uint32_t, 256> colours;
        for (int v = 0; v < 256; ++v)
            colours[v] = Rgba(PixelColour(picture, static_cast<uint8_t>(v)));
        const size_t count = static_cast<size_t>(picture.width) * picture.height;
        rgba_.resize(count);
        for (size_t i = 0; i < count; ++i)
            rgba_[i] = colours[picture.pixels[i]];
        uint32_t cursor_rgb = 0;
        if (picture.text != nullptr) {
            const Rgb c = kStandardPalette[picture.text->At(picture.cursor_column, picture.cursor_row).attr & 0x0F];
            cursor_rgb = (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
        }
        mathdemo_present(reinterpret_cast<const uint8_t*>(rgba_.data()), picture.width, picture.height,
                         picture.text_mode ? 1 : 0, picture.cursor_column, picture.cursor_row,
                         picture.text_mode && picture.cursor_visible ? 1 : 0, cursor_rgb);
        // A long stretch of drawing without a wait would freeze the page.
        if (mathdemo_now() - last_yield_ms_ >= kYieldEveryMs)
            Sleep(0);
    }

    Key WaitKey() override {
        KeyQueue& q = Queue();
        while (q.keys.empty()) {
            q.waiting = true;
            mathdemo_wait_for_key();
            q.waiting = false;
            last_yield_ms_ = mathdemo_now();
        }
        const Key key = q.keys.front();
        q.keys.pop_front();
        return key;
    }

    bool KeyAvailable() override {
        KeyQueue& q = Queue();
        if (q.keys.empty()) {
            q.waiting = true;
            Sleep(kPollSleepMs);
            q.waiting = false;
        }
        return !q.keys.empty();
    }

    void Delay(int ms) override { Sleep(ms); }

    void Sound(int hz) override { mathdemo_sound(hz > 0 ? hz : 0); }
    void NoSound() override { mathdemo_sound(0); }
    void Bell() override { mathdemo_bell(); }

    void StandardOutput(std::string_view bytes) override {
        mathdemo_output(bytes.data(), static_cast<int>(bytes.size()));
    }

    int Finish(const Picture& last, const RunEnd& end) override {
        Present(last);
        Queue().open = false;
        Queue().keys.clear();
        mathdemo_finish(end.exit_code, end.runtime_error ? 1 : 0, end.message.c_str());
        return end.exit_code;
    }

private:
    void Sleep(int ms) {
        emscripten_sleep(static_cast<unsigned>(ms));
        last_yield_ms_ = mathdemo_now();
    }

    std::vector<uint32_t> rgba_;
    double last_yield_ms_ = 0;
};

} // namespace

int RunOnWebPage(void (*main)()) {
    std::array<char, 64> value{};
    Adapter adapter = Adapter::Vga;
    if (mathdemo_setting("adapter", value.data(), static_cast<int>(value.size())) != 0) {
        const std::string name(value.data());
        const auto parsed = ParseAdapter(name);
        if (!parsed) {
            const std::string message =
                "adapter: unknown adapter '" + name + "' (valid: " + std::string(kAdapterNames) + ")";
            std::fprintf(stderr, "%s\n", message.c_str());
            mathdemo_finish(2, 0, message.c_str());
            return 2;
        }
        adapter = *parsed;
    }
    return RunOnHost(std::make_unique<WebHost>(), adapter, main);
}

} // namespace platform

// Called by the page for each key press: 1 when the key went to the program
// (the page then keeps the browser from acting on it), 0 otherwise. `key` and
// `code` are KeyboardEvent.key and .code as UTF-8; `modifiers` are KeyModifier bits.
extern "C" EMSCRIPTEN_KEEPALIVE int mathdemo_key_event(const char* key, const char* code, unsigned modifiers) {
    using namespace platform;
    KeyQueue& q = Queue();
    if (!q.open || key == nullptr || code == nullptr)
        return 0;
    const auto mapped = MapBrowserKey(BrowserKey{key, code, static_cast<KeyModifier>(modifiers)});
    if (!mapped)
        return 0;
    q.keys.push_back(*mapped);
    return 1;
}

// Whether the program waits for a key that has not been typed yet (the page's
// tests type a script and wait for this).
extern "C" EMSCRIPTEN_KEEPALIVE int mathdemo_idle() {
    const platform::KeyQueue& q = platform::Queue();
    return !q.open || (q.waiting && q.keys.empty()) ? 1 : 0;
}
