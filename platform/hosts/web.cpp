// The web host: the program runs as WebAssembly on its own page. The page's
// script (web/page/) draws the pictures into a canvas, turns key presses into
// calls of mathdemo_key_event, plays the speaker through Web Audio and shows
// the end of the run, and mirrors the screen as text for assistive
// technology (webaccess.h, web/access.js). The program's waits (a key, a delay, a short sleep while
// it polls the keyboard) hand control back to the browser through Asyncify, so
// that the page keeps running while the program waits. The page's buttons
// save the screen as PDF and print it (mathdemo_export): a vector picture of
// the screen shown, or after the end of the run of the last one, in the
// palette and, for a worksheet, with the header the page's choices ask for
// (web/page/paper.js). Every run's keys are recorded in memory for the page's
// recording and link (mathdemo_recording); a script from the page's link is
// replayed as on every host (platform/keypath.h), its mark shown on the page.
#include "platform/hosts/hosts.h"

#include "platform/export/document.h"
#include "platform/export/plainwriters.h"
#include "platform/export/scene.h"
#include "platform/hosts/colourtable.h"
#include "platform/hosts/keptscreen.h"
#include "platform/hosts/ownedpicture.h"
#include "platform/hosts/programtitle.h"
#include "platform/hosts/webaccess.h"
#include "platform/hosts/webcontract.h"
#include "platform/hosts/webkeys.h"
#include "platform/keybuffer.h"
#include "platform/keyrecorder.h"
#include "platform/machine.h"
#include "platform/settingparse.h"
#include "platform/settingtable.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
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
void mathdemo_replay(int mark);
int mathdemo_setting(const char* name, char* value, int size);
double mathdemo_now();
}

namespace platform {
namespace {

constexpr int kPollSleepMs = 10;     // KeyAvailable without a key: let the page run this long
constexpr double kYieldEveryMs = 50; // a program that draws without waiting still lets the page paint

// Keys typed on the page and not yet read, and whether a program is there to
// read them. The host of the run owns it; the page's calls reach it through
// the current machine.
struct KeyQueue {
    KeyBuffer keys;
    bool waiting = false; // the program waits for a key and has none
};

// The screen at the end of the run, for the page's buttons after the machine is gone.
KeptScreen& LastScreen() {
    static KeptScreen last;
    return last;
}

void KeepLastScreen(const Picture& picture) { LastScreen().Take(picture); }

uint32_t Rgba(Rgb c) { return 0xFF000000u | (uint32_t(c.b) << 16) | (uint32_t(c.g) << 8) | c.r; }

class WebHost final : public Host {
public:
    KeyQueue& queue() { return queue_; }
    // Between the start of the program and its end.
    bool open() const { return open_; }

    bool HasGraphics() const override { return true; }

    // The picture is only kept here; it goes to the canvas when the program
    // yields to the page, since the page cannot show anything before that.
    // The display list is the machine's: the page reads it only while the
    // program waits, when it is that of the last picture (host.h).
    void Present(const Picture& picture) override {
        frame_.Update(picture);
        frame_list_ = picture.display_list;
        frame_new_ = true;
        // A long stretch of drawing without a wait would freeze the page.
        if (mathdemo_now() - last_yield_ms_ >= kYieldEveryMs)
            Sleep(0);
    }

    Key WaitKey() override {
        WaitForTypedKey();
        return queue_.keys.Pop();
    }

    bool KeyAvailable() override {
        KeyQueue& q = queue_;
        if (q.keys.empty()) {
            q.waiting = true;
            Sleep(kPollSleepMs);
            q.waiting = false;
        }
        return !q.keys.empty();
    }

    // Without a limit this is a wait for a key like WaitKey's (the page's
    // tests see it as idle); with one, the page runs in short sleeps.
    bool WaitForKey(int ms) override {
        KeyQueue& q = queue_;
        if (ms < 0) {
            WaitForTypedKey();
            return true;
        }
        const double until = mathdemo_now() + ms;
        while (q.keys.empty()) {
            const double left = until - mathdemo_now();
            if (left <= 0) {
                if (mathdemo_now() - last_yield_ms_ >= kYieldEveryMs)
                    Sleep(0);
                break;
            }
            Sleep(std::min(kPollSleepMs, static_cast<int>(left) + 1));
        }
        return !q.keys.empty();
    }

    void ShowReplay(ReplayMark mark) override { mathdemo_replay(static_cast<int>(mark)); }

    void Delay(int ms) override { Sleep(ms); }

    void Sound(int hz) override { mathdemo_sound(hz > 0 ? hz : 0); }
    void NoSound() override { mathdemo_sound(0); }
    void Bell() override { mathdemo_bell(); }

    void StandardOutput(std::string_view bytes) override {
        mathdemo_output(bytes.data(), static_cast<int>(bytes.size()));
    }

    int Finish(const Picture& last, const RunEnd& end) override {
        Present(last);
        ShowFrame();
        KeepLastScreen(last);
        PageAccessView().Look(last); // what the page shows of the screen after the end
        open_ = false;
        queue_.keys.Clear();
        mathdemo_finish(end.exit_code, end.runtime_error ? 1 : 0, end.message.c_str());
        return end.exit_code;
    }

    // The screen shown now, for a vector picture; valid while the program waits.
    std::optional<ScreenSource> ShownSource(std::string_view title) {
        const Picture picture = frame_.View();
        const DisplayList* list = frame_list_;
        if (picture.mode == VideoMode::Graphics && list == nullptr && picture.pixels != nullptr) {
            raster_list_ = RasterDisplayList(picture);
            list = &raster_list_;
        }
        return VectorSourceOf(picture, list, title);
    }

private:
    void WaitForTypedKey() {
        KeyQueue& q = queue_;
        while (q.keys.empty()) {
            ShowFrame();
            q.waiting = true;
            mathdemo_wait_for_key();
            q.waiting = false;
            last_yield_ms_ = mathdemo_now();
        }
    }

    // Draws the last picture into the canvas, in colour.
    void ShowFrame() {
        if (!frame_new_)
            return;
        frame_new_ = false;
        const Picture picture = frame_.View();
        if (picture.pixels == nullptr)
            return;
        const ColourTable table = MakeColourTable(picture);
        std::array<uint32_t, 256> colours;
        for (int v = 0; v < 256; ++v)
            colours[v] = Rgba(table[v]);
        const size_t count = static_cast<size_t>(picture.width) * picture.height;
        rgba_.resize(count);
        for (size_t i = 0; i < count; ++i)
            rgba_[i] = colours[picture.pixels[i]];
        frame_.ClearChangedRows();
        const bool text_mode = picture.mode == VideoMode::Text;
        const Rgb cursor = CursorColour(picture);
        mathdemo_present(reinterpret_cast<const uint8_t*>(rgba_.data()), picture.width, picture.height,
                         text_mode ? 1 : 0, picture.cursor_column, picture.cursor_row,
                         text_mode && picture.cursor_visible ? 1 : 0,
                         (uint32_t(cursor.r) << 16) | (uint32_t(cursor.g) << 8) | cursor.b);
    }

    void Sleep(int ms) {
        ShowFrame();
        emscripten_sleep(static_cast<unsigned>(ms));
        last_yield_ms_ = mathdemo_now();
    }

    KeyQueue queue_;
    bool open_ = true;
    OwnedPicture frame_;                      // the last picture, its rows changed since the canvas showed it
    const DisplayList* frame_list_ = nullptr; // its display list (the machine's)
    DisplayList raster_list_;                 // for graphics drawn past the surface
    bool frame_new_ = false;
    std::vector<uint32_t> rgba_;
    double last_yield_ms_ = 0;
};

// The host of the run in progress, if there is one.
WebHost* CurrentWebHost() {
    if (!Machine::HasCurrent())
        return nullptr;
    return dynamic_cast<WebHost*>(&Machine::Current().host());
}

// The page's settings: those rows of the settings table that have an address
// parameter (?adapter=ega&scaling=nearest).
// A value longer than the room given is asked for again with the room it
// needs (a key script from the link).
std::optional<std::string> PageSetting(std::string_view name) {
    const SettingRow* row = FindSetting(name);
    if (row == nullptr || row->page.empty())
        return std::nullopt;
    const std::string page(row->page);
    std::string value(64, '\0');
    for (;;) {
        const int needed = mathdemo_setting(page.c_str(), value.data(), static_cast<int>(value.size()));
        if (needed == 0)
            return std::nullopt;
        if (static_cast<size_t>(needed) <= value.size())
            break;
        value.assign(static_cast<size_t>(needed), '\0');
    }
    value.resize(value.find('\0'));
    return value;
}

} // namespace

std::optional<Settings> ReadBuildSettings(std::string& error) {
    auto settings = ParseSettings(PageSetting, error);
    if (!settings) {
        // The page names its setting as its address does.
        for (const SettingRow& row : SettingTable())
            if (!row.page.empty() && error.rfind(std::string(row.variable) + ":", 0) == 0)
                error = std::string(row.page) + error.substr(row.variable.size());
        mathdemo_finish(2, 0, error.c_str()); // the page shows why nothing runs
        return std::nullopt;
    }
    settings->host = HostKind::Web;
    settings->record_in_memory = true;
    return settings;
}

HostKind DefaultHost(const Settings&) { return HostKind::Web; }
HostEntry FindHost(HostKind kind) { return kind == HostKind::Web ? RunOnWebPage : nullptr; }

namespace {
std::string g_program_title; // the catalogue's, from the program's main()
} // namespace

int RunOnWebPage(const Settings& settings, const RunWithHost& run, std::string&) {
    g_program_title = settings.program_title;
    return run(std::make_unique<WebHost>());
}

} // namespace platform

// Called by the page for each key press: 1 when the key went to the program
// (the page then keeps the browser from acting on it), 0 otherwise. `key` and
// `code` are KeyboardEvent.key and .code as UTF-8; `modifiers` are KeyModifier bits.
extern "C" EMSCRIPTEN_KEEPALIVE int mathdemo_key_event(const char* key, const char* code, unsigned modifiers) {
    using namespace platform;
    WebHost* host = CurrentWebHost();
    if (host == nullptr || !host->open() || key == nullptr || code == nullptr)
        return 0;
    const auto mapped = MapBrowserKey(BrowserKey{key, code, static_cast<KeyModifier>(modifiers)});
    if (!mapped)
        return 0;
    if (host->queue().keys.Push(*mapped) == KeyBuffer::Pushed::LostRingTheBell)
        mathdemo_bell();
    PageAccessView().Typed(*mapped);
    return 1;
}

// Whether the program waits for a key that has not been typed yet (the page's
// tests type a script and wait for this).
extern "C" EMSCRIPTEN_KEEPALIVE int mathdemo_idle() {
    platform::WebHost* host = platform::CurrentWebHost();
    return host == nullptr || !host->open() || (host->queue().waiting && host->queue().keys.empty()) ? 1 : 0;
}

// Writes the screen shown (or the last one, after the run) as a PDF or an
// SVG (`format`, a WebExportFormat), in the screen, the print or the
// black-only palette (`palette`, a WebExportPalette), the picture alone or as
// a worksheet with the program's title and a name line (`layout`, a
// WebExportLayout); `program` is the program's name. Gives the file's
// length; its bytes are at mathdemo_export_data() until the next call. 0 when
// there is no screen yet.
namespace {
std::string g_exported;
} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int mathdemo_export(int format, int palette, int layout, const char* program) {
    using namespace platform;
    const std::string_view name = program != nullptr ? program : "";
    WebHost* host = CurrentWebHost();
    const std::optional<ScreenSource> source =
        host != nullptr && host->open() ? host->ShownSource(name) : LastScreen().Source(name);
    g_exported.clear();
    if (!source)
        return 0;
    const auto ink = static_cast<WebExportPalette>(palette);
    const PaletteChoice choice = ink == WebExportPalette::Mono    ? PaletteChoice::Mono
                                 : ink == WebExportPalette::Print ? PaletteChoice::Print
                                                                  : PaletteChoice::Screen;
    std::optional<std::string> heading;
    if (static_cast<WebExportLayout>(layout) == WebExportLayout::Worksheet)
        heading = ProgramHeading(name, g_program_title);
    const Document document{DocumentTitle(name, g_program_title), {ScreenPage(BuildScene(*source, choice), heading)}};
    const bool svg = static_cast<WebExportFormat>(format) == WebExportFormat::Svg;
    g_exported = svg ? DocumentSvg(document) : DocumentPdf(document);
    return static_cast<int>(g_exported.size());
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* mathdemo_export_data() { return g_exported.data(); }

// The recording of the run's keys so far (or of the run that ended) as a key
// script, UTF-8: its length, and its bytes at mathdemo_recording_data().
extern "C" EMSCRIPTEN_KEEPALIVE int mathdemo_recording_length() {
    return static_cast<int>(platform::PageRecording().text().size());
}
extern "C" EMSCRIPTEN_KEEPALIVE const char* mathdemo_recording_data() {
    return platform::PageRecording().text().data();
}
