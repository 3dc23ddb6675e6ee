// The process's Machine and how it turns its state into pictures for the host.
#include "platform/machine.h"

#include "platform/textrender.h"

#include <cassert>

namespace platform {
namespace {
std::unique_ptr<Machine>& Instance() {
    static std::unique_ptr<Machine> machine;
    return machine;
}
} // namespace

Machine& Machine::Get() {
    assert(Instance() && "no Machine installed");
    return *Instance();
}

void Machine::Install(std::unique_ptr<Machine> machine) { Instance() = std::move(machine); }

Machine::Machine(std::unique_ptr<Host> host, Adapter adapter)
    : host_(std::move(host)), adapter_(host_->HasGraphics() ? adapter : Adapter::None), console_(*this) {}

void Machine::EnterGraphics() { mode_ = VideoMode::Graphics; }
void Machine::LeaveGraphics() { mode_ = VideoMode::Text; }

Picture Machine::BuildPicture(bool with_pixels) {
    Picture picture;
    picture.text = &text_;
    picture.cursor_column = text_.cursor_column();
    picture.cursor_row = text_.cursor_row();
    if (mode_ == VideoMode::Graphics) {
        picture.text_mode = false;
        picture.cursor_visible = false;
        picture.width = framebuffer_.width();
        picture.height = framebuffer_.height();
        picture.monochrome = framebuffer_.monochrome();
        picture.palette = framebuffer_.palette();
        if (with_pixels)
            picture.pixels = framebuffer_.data();
        return picture;
    }
    picture.width = kTextPixelWidth;
    picture.height = kTextPixelHeight;
    if (with_pixels) {
        if (!rendered_ || rendered_version_ != text_.version()) {
            RenderTextScreen(text_, text_pixels_);
            rendered_version_ = text_.version();
            rendered_ = true;
        }
        picture.pixels = text_pixels_.data();
    }
    return picture;
}

void Machine::Present() {
    last_present_ = std::chrono::steady_clock::now();
    host_->Present(BuildPicture(host_->WantsPixels()));
}

void Machine::Touch() {
    if (++touches_ % 256 != 0)
        return;
    if (std::chrono::steady_clock::now() - last_present_ >= std::chrono::milliseconds(20))
        Present();
}

Picture Machine::CurrentPicture() { return BuildPicture(true); }

} // namespace platform
