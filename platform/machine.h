// The emulated PC of one program run: the text screen, the graphics surface,
// which of the two is shown, the adapter the machine has, the console, and the
// host that presents it all. There is one Machine per process, set up by RunProgram.
#pragma once

#include "platform/console.h"
#include "platform/framebuffer.h"
#include "platform/host.h"
#include "platform/textscreen.h"

#include <chrono>
#include <memory>
#include <vector>

namespace platform {

enum class VideoMode { Text, Graphics };

// The graphics adapter of the emulated machine (setting MATHDEMO_ADAPTER).
enum class Adapter { Vga, Ega, Herc, Cga, None };

class Machine {
public:
    // The machine of this process. RunProgram installs it; tests may install their own.
    static Machine& Get();
    static void Install(std::unique_ptr<Machine> machine);

    Machine(std::unique_ptr<Host> host, Adapter adapter);
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    Host& host() { return *host_; }
    TextScreen& text() { return text_; }
    Framebuffer& framebuffer() { return framebuffer_; }
    Console& console() { return console_; }

    VideoMode video_mode() const { return mode_; }
    // Show the framebuffer instead of the text screen, and back. The text screen
    // keeps its content while graphics is shown.
    void EnterGraphics();
    void LeaveGraphics();

    // The adapter that detection finds: None on a host without graphics.
    Adapter adapter() const { return adapter_; }

    // Hands the current picture to the host.
    void Present();
    // Drawing and writing operations call this; it presents now and then (at most
    // every 20 ms), so that a window follows a program that draws for a long time
    // without waiting.
    void Touch();

    // The picture as shown now, pixels always rendered.
    Picture CurrentPicture();

private:
    Picture BuildPicture(bool with_pixels);

    std::unique_ptr<Host> host_;
    Adapter adapter_;
    TextScreen text_;
    Framebuffer framebuffer_;
    Console console_;
    VideoMode mode_ = VideoMode::Text;
    std::vector<uint8_t> text_pixels_; // the text screen rendered for Picture
    unsigned rendered_version_ = 0;
    bool rendered_ = false;
    unsigned touches_ = 0;
    std::chrono::steady_clock::time_point last_present_{};
};

} // namespace platform
