// The emulated PC of one program run: the text screen and its console, the
// framebuffer with the graphics driver and surface, which of the two screens
// is shown, and the host that presents it all. A Machine holds everything a
// run changes, so that two runs in one process start alike; the console and
// graphics operations the programs call work on the current machine, which
// RunProgram sets up for the length of a run (MachineScope).
#pragma once

#include "platform/console/textconsole.h"
#include "platform/console/textscreen.h"
#include "platform/graphics/driver.h"
#include "platform/graphics/figure.h"
#include "platform/graphics/framebuffer.h"
#include "platform/host.h"
#include "platform/keypath.h"

#include <chrono>
#include <memory>
#include <vector>

namespace platform {

class Machine final : private ConsolePort {
public:
    // The machine of the run in progress; callers guarantee there is one.
    static Machine& Current();
    static bool HasCurrent();

    // A host without graphics has no adapter, whatever `adapter` says. Every
    // key reaches the program through the key path (platform/keypath.h),
    // which replays and records as `keys` says.
    Machine(std::unique_ptr<Host> host, Adapter adapter, GraphicsFaults faults = {}, KeyOptions keys = {});
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    Host& host() { return *host_; }
    KeyPath& keys() { return keys_; }
    TextScreen& text() { return text_; }
    TextConsole& console() { return console_; }
    Framebuffer& framebuffer() { return framebuffer_; }
    GraphicsDriver& graphics() { return graphics_; }

    VideoMode video_mode() const { return mode_; }
    // Show the framebuffer instead of the text screen, and back. The text screen
    // keeps its content while graphics is shown.
    // Either forgets the figure's description.
    void EnterGraphics() {
        mode_ = VideoMode::Graphics;
        SetFigure({});
    }
    void LeaveGraphics() {
        mode_ = VideoMode::Text;
        SetFigure({});
    }

    // What the program said about its figure (platform/calls/describe.h).
    const Figure& figure() const { return figure_; }
    void SetFigure(Figure figure);

    // The adapter that detection finds.
    Adapter adapter() const { return graphics_.adapter(); }

    // Hands the current picture to the host, unless it shows nothing new since
    // the last picture the host received: same mode, size, palette, pixels,
    // text cells and cursor (and pixels with it when the host wants them now).
    void Present();
    // Drawing and writing operations call this; it presents now and then (at
    // most every 20 ms), so that a window follows a program that draws for a
    // long time without waiting.
    void ScreenChanged() override;

    // Waits `ms` on the machine's clock (a replay in a hurry takes no time).
    void Delay(int ms) { keys_.Delay(*host_, ms); }

    // The picture as shown now, pixels always rendered, its changed rows
    // counted from the last picture the host received.
    Picture CurrentPicture();
    // The picture for the host's Finish: the current one, with pixels only
    // when the host wants them (WantsLastPixels).
    Picture LastPicture();

private:
    // ConsolePort: the console's keys wait on the host after a Present.
    Key WaitKey() override;
    bool KeyAvailable() override;
    void Bell() override { host_->Bell(); }
    void StandardOutput(std::string_view utf8) override { host_->StandardOutput(utf8); }

    // The parts of a picture that, when they change, change every row.
    struct Layout {
        VideoMode mode = VideoMode::Text;
        int width = 0;
        int height = 0;
        bool monochrome = false;
        std::array<uint8_t, 16> palette{};
        bool operator==(const Layout&) const = default;
    };
    // What the host received last.
    struct Delivered {
        bool any = false;    // a picture at all
        bool pixels = false; // and it carried its pixels
        Layout layout;
        int cursor_column = 0;
        int cursor_row = 0;
        bool cursor_visible = false;
        uint64_t text_version = 0;
        uint64_t framebuffer_version = 0;
        uint64_t figure_version = 0;
    };

    Layout CurrentLayout() const;
    bool CursorVisible() const { return mode_ == VideoMode::Text; }
    bool NothingNewFor(bool with_pixels) const;
    RowSet ChangedRows(const Layout& layout) const;
    void RenderText();
    Picture BuildPicture(bool with_pixels);

    std::unique_ptr<Host> host_;
    KeyPath keys_;
    TextScreen text_;
    TextConsole console_;
    Framebuffer framebuffer_;
    GraphicsDriver graphics_;
    VideoMode mode_ = VideoMode::Text;
    std::vector<uint8_t> text_pixels_; // the text screen rendered for Picture
    uint64_t rendered_version_ = 0;
    bool rendered_ = false;
    Figure figure_;
    uint64_t figure_version_ = 0;
    Delivered delivered_;
    unsigned changes_ = 0;
    std::chrono::steady_clock::time_point last_present_{};
};

// Makes a machine the current one for the lifetime of the scope, and the one
// before current again at its end.
class MachineScope {
public:
    explicit MachineScope(Machine& machine);
    ~MachineScope();
    MachineScope(const MachineScope&) = delete;
    MachineScope& operator=(const MachineScope&) = delete;

private:
    Machine* previous_;
};

// A machine that is the current one for its own lifetime: for tests and
// benchmarks that run parts of a program in process.
class ScopedMachine {
public:
    ScopedMachine(std::unique_ptr<Host> host, Adapter adapter, GraphicsFaults faults = {}, KeyOptions keys = {})
        : machine_(std::move(host), adapter, std::move(faults), std::move(keys)), scope_(machine_) {}
    Machine& machine() { return machine_; }

private:
    Machine machine_;
    MachineScope scope_;
};

} // namespace platform
