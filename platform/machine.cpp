// The current Machine and how it turns its state into pictures for the host.
#include "platform/machine.h"

#include "platform/console/textrender.h"

#include <cassert>

namespace platform {
namespace {
Machine* g_current = nullptr;
} // namespace

Machine& Machine::Current() {
    assert(g_current != nullptr && "no Machine is current");
    return *g_current;
}

bool Machine::HasCurrent() { return g_current != nullptr; }

MachineScope::MachineScope(Machine& machine) : previous_(g_current) { g_current = &machine; }
MachineScope::~MachineScope() { g_current = previous_; }

Machine::Machine(std::unique_ptr<Host> host, Adapter adapter, GraphicsFaults faults)
    : host_(std::move(host)), console_(text_, *this),
      graphics_(framebuffer_, host_->HasGraphics() ? adapter : Adapter::None, std::move(faults)) {}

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

void Machine::ScreenChanged() {
    if (++changes_ % 256 != 0)
        return;
    if (std::chrono::steady_clock::now() - last_present_ >= std::chrono::milliseconds(20))
        Present();
}

Picture Machine::CurrentPicture() { return BuildPicture(true); }

Key Machine::WaitKey() {
    Present();
    return host_->WaitKey();
}

bool Machine::KeyAvailable() {
    Present();
    return host_->KeyAvailable();
}

} // namespace platform
